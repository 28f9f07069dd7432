/*
 * Decides whether a house ad may be shown and opens the panel for it. Each kind of ad has its own
 * stored count and time of last show. A request passes through Allowed, which refreshes both from
 * the settings, then through Open, which stamps the time and starts the panel. The count rises
 * separately, through AddWatchCount and AddInterstitialCount, so opening an ad does not by itself
 * use up the day's limit.
 */
#include "game/ads/OurAdsManager.h"

#include <charconv>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/prefs/Prefs.h"
#include "game/core/UIManager.h"
#include "game/net/AppConfig.h"
#include "game/net/DeviceClock.h"

using engine::Prefs;

namespace {

// A stored clock value; a damaged one counts as never shown.
std::int64_t ParseClock(const std::string& text) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number: "12x" stops before its end and gives 0, as does a value too
  // large for 64 bits.
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

// Minutes from one clock value to a later one: the digits are not minutes (10:59 and 11:00 are
// one minute apart, not 41).
std::int64_t MinutesApart(std::int64_t from, std::int64_t to) {
  const auto minutes = [](std::int64_t v) {
    // The value is taken apart from the left: 202403051059 gives year 2024, month 3, day 5, and
    // below, hour 10 and minute 59. Going through real calendar days keeps the difference right
    // across midnight and month ends.
    const date::year_month_day ymd{date::year{static_cast<int>(v / 100000000)},
                                   date::month{static_cast<unsigned>(v / 1000000 % 100)},
                                   date::day{static_cast<unsigned>(v / 10000 % 100)}};
    const auto day = std::chrono::duration_cast<std::chrono::minutes>(date::sys_days{ymd}.time_since_epoch());
    return day.count() + v / 100 % 100 * 60 + v % 100;
  };
  return minutes(to) - minutes(from);
}

}  // namespace

std::int64_t OurAdsManager::ClockValue(DateTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss hms{std::chrono::floor<std::chrono::minutes>(time - day)};
  // 5 March 2024, 10:59 becomes 202403051059. With the year first, later times are larger numbers,
  // and dividing by 10000 leaves just the date. The year is widened before multiplying because the
  // product does not fit in 32 bits.
  return static_cast<std::int64_t>(static_cast<int>(ymd.year())) * 100000000 +
         static_cast<unsigned>(ymd.month()) * 1000000LL + static_cast<unsigned>(ymd.day()) * 10000LL +
         hms.hours().count() * 100 + hms.minutes().count();
}

bool OurAdsManager::Exists() { return static_cast<bool>(instance_); }

// Awake records the instance, and later calls return it for as long as it lives.
OurAdsManager& OurAdsManager::Instance() {
  if (OurAdsManager* live = instance_.get()) return *live;
  engine::GameObject* go = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(go);
  return *go->AddComponent<OurAdsManager>();
}

void OurAdsManager::Awake() {
  instance_ = this;
  dailyWatchCount = Prefs::GetInt(kWatchCountKey, 0);
  dailyInterstitialCount = Prefs::GetInt(kInterCountKey, 0);
  lastDailyWatchOurAdsTime = Prefs::GetString(kWatchTimeKey, "0");
  lastDailyInterstitialOurAdsTime = Prefs::GetString(kInterTimeKey, "0");
  // One panel serves both kinds of ad and waits inactive, which is also what Showing() reads.
  // Without the template `adsPanel` stays empty and Open reports failure.
  if (const engine::Prefab* prefab = engine::Resources::LoadPrefab(AdsPanel::kTemplate)) {
    engine::GameObject* panel = engine::Instantiate(*prefab);
    engine::DontDestroyOnLoad(panel);
    adsPanel = panel->GetComponent<AdsPanel>();
    if (adsPanel) adsPanel->pkgName = AppConfig::Get().housePackage;
    panel->SetActive(false);
  }
}

bool OurAdsManager::Allowed(const char* countKey, const char* timeKey, int& count, std::string& last) {
  last = Prefs::GetString(timeKey, "0");
  count = Prefs::GetInt(countKey, 0);
  const std::int64_t now = ClockValue(DeviceClock::Now());
  const std::int64_t then = ParseClock(last);
  // Dropping the last four digits compares dates alone: 20240305 is less than 20240306 even if
  // only a minute has passed since 23:59. A time of 0 means never shown.
  if (then == 0 || then / 10000 < now / 10000) {
    count = 0;
    Prefs::SetInt(countKey, 0);
    return true;
  }
  const std::int64_t gap = MinutesApart(then, now);
  // Up to one minute after the last show, a single counted ad blocks the next; after that, three
  // block it until the day changes. With a count of 1 and a show at 10:00, 10:01 is refused and
  // 10:02 allowed. A clock set back makes the gap negative, which falls under the first case.
  return !((gap <= 1 && count >= 1) || (gap > 1 && count >= 3));
}

bool OurAdsManager::Open(AdsPanel::AdsType type, std::function<void(bool)> callback, const char* timeKey,
                         std::string& last) {
  AdsPanel* panel = adsPanel.get();
  if (!panel) {
    spdlog::error("house ad: no panel template");
    if (callback) callback(false);
    return false;
  }
  // Stamped when the ad opens, not when it ends, so an ad that is skipped also moves the time of
  // the last show.
  last = std::to_string(ClockValue(DeviceClock::Now()));
  Prefs::SetString(timeKey, last);
  // The panel was left inactive by Awake, so it is switched on before the ad starts.
  panel->gameObject().SetActive(true);
  panel->StartAd(type, std::move(callback));
  return true;
}

void OurAdsManager::ShowRewardedAd(std::function<void(bool)> callback) {
  if (!Allowed(kWatchCountKey, kWatchTimeKey, dailyWatchCount, lastDailyWatchOurAdsTime)) {
    if (callback) callback(false);
    UIManager::Instance().ShowTip("The AD is loading!", 1.5f);
    return;
  }
  // The result can be ignored: on failure Open has already passed false to the callback.
  Open(AdsPanel::VIDEO, std::move(callback), kWatchTimeKey, lastDailyWatchOurAdsTime);
}

void OurAdsManager::ShowInterstitial(std::function<void(bool)> callback) {
  // Refused without a tip, unlike the rewarded ad; the caller learns of it only through the
  // callback.
  if (!Allowed(kInterCountKey, kInterTimeKey, dailyInterstitialCount, lastDailyInterstitialOurAdsTime)) {
    if (callback) callback(false);
    return;
  }
  Open(AdsPanel::INTER, std::move(callback), kInterTimeKey, lastDailyInterstitialOurAdsTime);
}

// Applies the same limits as Allowed but writes nothing, so asking neither resets a stored count
// nor changes the members. A change to the limits has to be made in both places.
bool OurAdsManager::IsCanShowInterstitial() {
  const std::int64_t now = ClockValue(DeviceClock::Now());
  const std::int64_t then = ParseClock(Prefs::GetString(kInterTimeKey, "0"));
  const int count = Prefs::GetInt(kInterCountKey, 0);
  if (then == 0 || then / 10000 < now / 10000) return true;
  return count < 3 && (MinutesApart(then, now) > 1 || count <= 0);
}

void OurAdsManager::AddWatchCount() {
  // Counts up from the stored value, not the member, and updates both. Allowed has already stored
  // 0 on the first request of a new day, so the sum covers today only.
  Prefs::SetInt(kWatchCountKey, dailyWatchCount = Prefs::GetInt(kWatchCountKey, 0) + 1);
}

void OurAdsManager::AddInterstitialCount() {
  Prefs::SetInt(kInterCountKey, dailyInterstitialCount = Prefs::GetInt(kInterCountKey, 0) + 1);
}
