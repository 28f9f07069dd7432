/*
 * Checks web addresses and package ids, hands the good ones to an opener, and keeps the other
 * device settings in one process-wide state. OpenStorePage appends a checked id to the configured
 * base and goes through OpenURL, so the joined address is checked again as a whole. On the desktop
 * each successful start leaves a child process id in the state, which a later OpenURL or
 * WaitForOpeners collects. The state has no lock, so calls must not overlap across threads.
 */
#include "engine/host/Host.h"

#include <fcntl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kMaxUrlLength = 8192;

struct HostState {
  long vibrations = 0;
  long lastVibration = 0;
  std::string storeBase;
  std::vector<std::string> installed;
  std::string opener = "xdg-open";
  // Children started and not yet waited for, in start order.
  std::vector<pid_t> openers;
};

HostState& State() {
  // Built on the first call, so other static initialisers may use Host before main.
  static HostState state;
  return state;
}

// The cast matters: isalnum is undefined for negative values, and plain char may be signed.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Only `text` is folded to lower case, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(b)) == a;
         });
}

// Follows the DNS limits of 253 characters in all and 63 a label. A dotted IPv4 address passes as
// labels made of digits.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t start = 0;
  // The <= lets a trailing dot be seen: for "a.com." the last turn starts at 6, finds an empty
  // label and refuses the name. Without that dot the loop ends, as start becomes size + 1.
  while (start <= host.size()) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    if (!std::all_of(label.begin(), label.end(), [](char c) { return IsAlnum(c) || c == '-'; })) return false;
    start = dot + 1;
  }
  return true;
}

bool IsPort(std::string_view port) {
  // The five-digit cap keeps stoi from overflowing; 99999 still parses and is refused by the range
  // below.
  if (port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const int value = std::stoi(std::string(port));
  return value >= 1 && value <= 65535;
}

// Outside text in a log line: one line, bounded, no control characters.
std::string ForLog(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  // Compares with the cut copy: 300 characters become 200 and the dots.
  if (text.size() > out.size()) out += "...";
  return out;
}

#ifdef __EMSCRIPTEN__
// The page opens the address in a new tab; the browser is its own opener.
EM_JS(void, kelvora_open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// No child processes exist in the browser build, so there is nothing to collect.
void ReapFinished() {}

bool Spawn(const std::vector<std::string>& args) {
  // The address is the last argument; the opener's name before it is ignored here.
  kelvora_open_tab(args.back().c_str());
  return true;
}
#else
// Collects the openers that have finished, so none is left a zombie for long.
void ReapFinished() {
  auto& openers = State().openers;
  std::erase_if(openers, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // A result of 0 means still running, so the id stays. ECHILD means there is no such child left
    // to wait for, so the id is dropped rather than kept for good.
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

bool Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // These pointers reach into `args`, which must stay unchanged until the spawn call returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // The opener reads nothing from us, inherits none of our files (settings database,
  // sockets) and starts with a clean signal mask.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Closing from 3 upwards leaves the opener our standard output and error.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  // The mask set above takes effect only with this flag.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  // The error comes back as the result, not in errno, so the message below is made from rc.
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    spdlog::warn("host: cannot start '{}': {}", args[0], std::strerror(rc));
    return false;
  }
  State().openers.push_back(pid);
  return true;
}

#endif

}  // namespace

void Host::Vibrate(long milliseconds) {
  HostState& s = State();
  ++s.vibrations;
  s.lastVibration = milliseconds;
  spdlog::debug("host: vibrate {} ms", milliseconds);
}

long Host::vibrationCount() { return State().vibrations; }
long Host::lastVibrationMillis() { return State().lastVibration; }

bool Host::IsWebUrl(std::string_view url) {
  if (url.size() > kMaxUrlLength) return false;
  if (std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
      }))
    return false;
  std::size_t schemeEnd = 0;
  if (StartsWithNoCase(url, "https://"))
    schemeEnd = 8;
  else if (StartsWithNoCase(url, "http://"))
    schemeEnd = 7;
  else
    return false;
  const std::string_view rest = url.substr(schemeEnd);
  const std::string_view authority = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
  // No user names in the address: they only serve to disguise where a link goes.
  if (authority.find('@') != std::string_view::npos) return false;
  const std::size_t colon = authority.find(':');
  if (colon == std::string_view::npos) return IsHostName(authority);
  // A colon promises a port, so "a.example:" with nothing after it is refused.
  return IsHostName(authority.substr(0, colon)) && IsPort(authority.substr(colon + 1));
}

bool Host::OpenURL(std::string_view url) {
  // Runs before the check, so even a refused address collects finished openers.
  ReapFinished();
  if (!IsWebUrl(url)) {
    spdlog::warn("host: refusing to open '{}': not an http(s) address", ForLog(url));
    return false;
  }
  // True means the opener was started, not that a page was shown.
  return Spawn({State().opener, std::string(url)});
}

void Host::SetStoreBaseUrl(std::string base) { State().storeBase = std::move(base); }
const std::string& Host::storeBaseUrl() { return State().storeBase; }

bool Host::IsPackageId(std::string_view package) {
  if (package.empty() || package.size() > 255) return false;
  int segments = 0;
  std::size_t start = 0;
  while (start <= package.size()) {
    const std::size_t dot = std::min(package.find('.', start), package.size());
    const std::string_view seg = package.substr(start, dot - start);
    // Each segment starts with a letter, and two are needed: "com.maker.game" counts three and
    // passes, while "game" and "com.2048" are refused.
    if (seg.empty() || !std::isalpha(static_cast<unsigned char>(seg.front()))) return false;
    if (!std::all_of(seg.begin(), seg.end(), [](char c) { return IsAlnum(c) || c == '_'; })) return false;
    ++segments;
    start = dot + 1;
  }
  return segments >= 2;
}

bool Host::OpenStorePage(std::string_view package) {
  if (!IsPackageId(package)) {
    spdlog::warn("host: refusing store page for '{}': not a package id", ForLog(package));
    return false;
  }
  if (State().storeBase.empty()) {
    spdlog::warn("host: no store address configured; cannot open the page of {}", package);
    return false;
  }
  // The id holds only letters, digits, underscores and dots, so it needs no URL escaping.
  return OpenURL(State().storeBase + std::string(package));
}

void Host::SetInstalledPackages(std::vector<std::string> packages) { State().installed = std::move(packages); }
const std::vector<std::string>& Host::InstalledPackages() { return State().installed; }

bool Host::IsPackageInstalled(std::string_view package) {
  const auto& installed = State().installed;
  return std::find(installed.begin(), installed.end(), package) != installed.end();
}

void Host::Quit() {
  if (Engine::Exists()) Engine::Get().Quit();
}

// An empty name restores the default.
void Host::SetOpenerProgram(std::string program) { State().opener = program.empty() ? "xdg-open" : std::move(program); }

std::vector<int> Host::WaitForOpeners() {
  std::vector<int> codes;
  // Taking the list out first leaves the state empty, so no id is waited for twice.
  for (pid_t pid : std::exchange(State().openers, {})) {
    int status = 0;
    pid_t done;
    // A signal can interrupt the wait; only that error is retried.
    do done = waitpid(pid, &status, 0);
    while (done < 0 && errno == EINTR);
    codes.push_back(done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return codes;
}

}  // namespace engine
