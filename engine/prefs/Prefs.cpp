/*
 * Answers reads of settings from a map in memory and hands changed keys to a PrefsStore in
 * batches. A setter goes through Ready() to State::Write, which updates the map and marks the key
 * dirty. Flush turns the dirty set into a list of changes and clears it only once the store has
 * accepted them. OnFrameEnd drives Flush during play, while OnQuit and Close flush without
 * waiting. The static functions share the one State behind Instance() and take no lock, so calls
 * from several threads must not overlap.
 */
#include "engine/prefs/Prefs.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/prefs/PrefsStore.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
// A failing commit is retried at most this often from the frame loop (a read-only store reopens
// its file for each try).
constexpr auto kRetryEvery = std::chrono::seconds(2);
// The last good copy is refreshed at most this often during play.
constexpr auto kBackupEvery = std::chrono::minutes(5);

// Converts only when nothing is lost: 3.0 gives 3 and "12" gives 12, while 3.5, "12px" and an
// empty text give nothing. from_chars skips no leading space and takes no plus sign, so " 12"
// gives nothing either.
std::optional<std::int64_t> WholeNumber(const PrefValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) {
    // The upper bound is strict because 2^63 is one more than the largest int64, while -2^63 fits
    // exactly. The range must be tested before the cast, which is undefined for a double that does
    // not fit.
    if (std::isfinite(*d) && *d == std::trunc(*d) && *d >= -0x1p63 && *d < 0x1p63) return static_cast<std::int64_t>(*d);
    return std::nullopt;
  }
  if (const auto* t = std::get_if<std::string>(&v)) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), n);
    if (!t->empty() && ec == std::errc{} && end == t->data() + t->size()) return n;
  }
  return std::nullopt;
}

// Gathers each accepted kind into a double first, so one range test below covers them all.
std::optional<float> FiniteFloat(const PrefValue& v) {
  double d = 0;
  if (const auto* r = std::get_if<double>(&v))
    d = *r;
  else if (const auto* i = std::get_if<std::int64_t>(&v))
    d = static_cast<double>(*i);
  else if (const auto* t = std::get_if<std::string>(&v)) {
    const auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), d);
    if (t->empty() || ec != std::errc{} || end != t->data() + t->size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // from_chars accepts "inf" and "nan", so a text can get this far without being finite. A finite
  // double may still be too large: 1e39 is above the float maximum of about 3.4e38 and is refused
  // rather than cast.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace

// The data behind the static functions. A dirty key that is also in `values` is a pending write; a
// dirty key missing from `values` is a pending deletion.
class Prefs::State {
 public:
  PrefsStore store;
  PrefMap values;
  std::set<std::string, std::less<>> dirty;     // keys written or deleted since the last commit
  std::set<std::string, std::less<>> reported;  // keys whose wrong type was logged already
  bool ready = false;                           // an Open (or the memory fallback) happened
  bool failing = false;                         // the last commit failed
  Clock::time_point lastTry{};                  // of the last commit from the frame loop
  Clock::time_point lastBackup{};

  void Reset() {
    values.clear();
    dirty.clear();
    reported.clear();
    failing = false;
  }

  void WrongType(std::string_view key, const char* wanted) {
    if (reported.contains(key)) return;
    reported.emplace(key);
    spdlog::warn("prefs: \"{}\" does not hold {}; reading the default", key, wanted);
  }

  // Changes memory only; the key reaches the store with the next Flush. Writing one key many times
  // in a frame leaves one dirty entry, and the last value is what gets stored.
  void Write(std::string_view key, PrefValue value) {
    auto it = values.find(key);
    // Variants are equal only when their types match too, so SetFloat(1.0f) over a stored integer
    // 1 still counts as a change.
    if (it != values.end() && it->second == value) return;  // held already, or pending
    if (it == values.end()) it = values.emplace(std::string(key), PrefValue{}).first;
    it->second = std::move(value);
    if (!dirty.contains(key)) dirty.emplace(key);
  }
};

Prefs::Prefs() : state_(std::make_unique<State>()) {}

Prefs::~Prefs() {
  // Process exit without Quit: keep what was written.
  if (state_ && state_->ready) Close();
}

Prefs& Prefs::Instance() {
  // The logger must outlive this object, whose destructor may still log.
  spdlog::default_logger_raw();
  static Prefs instance;
  return instance;
}

// Setting `ready` makes the warning appear once, not at each access, until Close clears the flag
// again.
Prefs::State& Prefs::Ready() {
  State& s = *Instance().state_;
  if (!s.ready) {
    spdlog::warn("prefs: used before a store was opened; settings stay in memory");
    s.ready = true;
  }
  return s;
}

EngineSystem& Prefs::System() { return Instance(); }

bool Prefs::Open(const std::filesystem::path& dir) {
  // Pending writes belong to the store that is open now, so they are flushed before the map is
  // refilled from another file.
  Close();
  Prefs& self = Instance();
  State& s = *self.state_;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a failure shows up in the open below
  const auto result = s.store.Open(dir / kFileName, s.values);
  s.ready = true;
  // Opening a whole file has just refreshed the copy, so the first periodic one is due a full
  // kBackupEvery later.
  s.lastBackup = Clock::now();
  if (Engine::Exists()) {
    Engine::Get().RemoveSystem(&self);
    Engine::Get().AddSystem(&self);
  }
  return result != PrefsStore::OpenResult::InMemory;
}

void Prefs::OpenInMemory() {
  Close();
  Prefs& self = Instance();
  self.state_->store.Open({}, self.state_->values);
  self.state_->ready = true;
  if (Engine::Exists()) {
    Engine::Get().RemoveSystem(&self);
    Engine::Get().AddSystem(&self);
  }
}

void Prefs::Close() {
  Prefs& self = Instance();
  State& s = *self.state_;
  // This is the last attempt: Reset below drops whatever is still dirty.
  if (s.ready && !Flush()) spdlog::error("prefs: closing with {} writes that could not be stored", s.dirty.size());
  s.store.Close();
  s.Reset();
  s.ready = false;
  if (Engine::Exists()) Engine::Get().RemoveSystem(&self);
}

bool Prefs::IsOpen() { return Instance().state_->store.isOpen(); }

bool Prefs::IsWritable() {
  const PrefsStore& store = Instance().state_->store;
  return store.isOpen() && !store.isReadOnly();
}

std::filesystem::path Prefs::FilePath() { return Instance().state_->store.file(); }

std::optional<std::int64_t> Prefs::ReadInteger(std::string_view key) {
  State& s = Ready();
  auto it = s.values.find(key);
  return it == s.values.end() ? std::nullopt : WholeNumber(it->second);
}

std::optional<float> Prefs::ReadFloat(std::string_view key) {
  State& s = Ready();
  auto it = s.values.find(key);
  return it == s.values.end() ? std::nullopt : FiniteFloat(it->second);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  State& s = Ready();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  // A number may be whole and still not fit: 3000000000 passes WholeNumber but exceeds a 32-bit
  // int, so it is logged and reads as the default.
  if (const auto n = WholeNumber(it->second);
      n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
    return static_cast<int>(*n);
  s.WrongType(key, "an int");
  return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  State& s = Ready();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (const auto f = FiniteFloat(it->second)) return *f;
  s.WrongType(key, "a float");
  return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  State& s = Ready();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::string(defaultValue);
  // Numbers are not turned into text: a key holding the integer 5 reads as the default here.
  if (const auto* t = std::get_if<std::string>(&it->second)) return *t;
  s.WrongType(key, "a text");
  return std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { Ready().Write(key, static_cast<std::int64_t>(value)); }
// Widening a float to double is exact, so GetFloat returns the same finite value after the round
// trip.
void Prefs::SetFloat(std::string_view key, float value) { Ready().Write(key, static_cast<double>(value)); }
void Prefs::SetString(std::string_view key, std::string_view value) { Ready().Write(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) { return Ready().values.contains(key); }

void Prefs::DeleteKey(std::string_view key) {
  State& s = Ready();
  if (auto it = s.values.find(key); it != s.values.end()) {
    s.values.erase(it);
    // The key stays behind in `dirty` without a value, which Flush reads as a deletion.
    if (!s.dirty.contains(key)) s.dirty.emplace(key);
  }
}

bool Prefs::Flush() {
  State& s = *Instance().state_;
  // Goes through Instance() and not Ready(), so flushing before any Open neither warns nor starts
  // the memory fallback.
  if (s.dirty.empty()) return true;
  std::vector<PrefsStore::Change> changes;
  changes.reserve(s.dirty.size());
  for (const std::string& key : s.dirty) {
    auto it = s.values.find(key);
    // Each change borrows its key from `dirty` and its value from `values`, so neither container
    // may be altered until Commit returns.
    changes.push_back({key, it == s.values.end() ? nullptr : &it->second});
  }
  std::string error;
  // With no file behind the store Commit reports success, so `dirty` empties in memory mode too
  // and does not grow.
  if (!s.store.Commit(changes, error)) {
    if (!s.failing)
      spdlog::error("prefs: commit failed ({}); {} writes kept in memory, retrying", error, changes.size());
    s.failing = true;
    return false;
  }
  if (s.failing) spdlog::info("prefs: commits work again");
  s.failing = false;
  s.dirty.clear();
#ifdef __EMSCRIPTEN__
  // In the browser a commit lands in memory; it is kept once copied to the page's storage.
  EM_ASM({ Module.kelvoraPersist(); });
#endif
  return true;
}

std::size_t Prefs::PendingWrites() { return Instance().state_->dirty.size(); }

std::string Prefs::IntegrityCheck() { return Instance().state_->store.IntegrityCheck(); }

void Prefs::OnFrameEnd() {
  State& s = *state_;
  const auto now = Clock::now();
  // After a failure at second 10, frames before second 12 return here. Direct calls to Flush and
  // OnQuit are not held back.
  if (s.failing && now - s.lastTry < kRetryEvery) return;
  s.lastTry = now;
  // Flush stands first so that it runs on each frame that gets here, and so that a backup is taken
  // only when no write is pending.
  if (!Flush() || !s.store.isOpen() || s.store.isReadOnly() || now - s.lastBackup < kBackupEvery) return;
  // Set before the attempt, so a failing backup is tried again after kBackupEvery and not on the
  // next frame.
  s.lastBackup = now;
  std::string error;
  if (!s.store.Backup(error)) spdlog::warn("prefs: the last good copy was not refreshed ({})", error);
}
void Prefs::OnQuit() { Flush(); }

}  // namespace engine
