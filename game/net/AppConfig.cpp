/*
 * Turns the JSON configuration into an AppConfig and keeps the one copy in force. Text passes
 * through FromText to Parse, where a Reader fills in the members that are present and not null and
 * leaves the struct's defaults for the rest; a bad value throws inside and comes out as an error
 * text. Load calls Set only after the whole text has parsed, so a failure cannot leave
 * half-changed values. Get reads the assets' file on first use, unless Set or a successful Load
 * has filled the holder before.
 */
#include "game/net/AppConfig.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "engine/host/Host.h"

namespace {

using nlohmann::json;

// A value the game cannot use; what() names the member and what it must be.
struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Members are named by their path ("promo.maxCatalogueBytes") in messages.
class Reader {
 public:
  // Keeps a reference to `j`, so the parsed document must outlive the reader and its children.
  Reader(const json& j, std::string path) : j_(j), path_(std::move(path)) {}

  // Callers ask Has first: at() throws json's own error for a missing key, while a present
  // non-object gets the message with its path.
  Reader Child(const char* key) const {
    if (!j_.at(key).is_object()) throw BadValue(fmt::format("{}{} is not a JSON object", path_, key));
    return Reader(j_.at(key), path_ + key + ".");
  }
  bool Has(const char* key) const { return j_.is_object() && j_.contains(key) && !j_.at(key).is_null(); }

  template <class T>
  void operator()(const char* key, T& into) const {
    if (!Has(key)) return;
    try {
      into = j_.at(key).get<T>();
    } catch (const json::type_error&) {
      throw BadValue(fmt::format("{}{} is {}, which is not of its kind", path_, key, j_.at(key).dump().substr(0, 40)));
    }
  }

  // Checked before it is converted: 1e30 bytes or 1e300 seconds do not fit the game's numbers,
  // and -1 would turn into the largest byte count.
  template <class T>
  void operator()(const char* key, T& into, double lo, double hi) const {
    if (!Has(key)) return;
    const json& v = j_.at(key);
    // Anything but a number becomes NaN, which fails both comparisons below; that is why the range
    // test is a negated "inside" test.
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    // An integer field refuses 1.5 but accepts 2.0 or 1e3, since the value is judged as a double.
    const bool whole = !std::is_integral_v<T> || d == std::floor(d);
    if (!(d >= lo && d <= hi) || !whole)
      throw BadValue(fmt::format("{}{} is {}; it must be {} from {} to {}", path_, key, v.dump().substr(0, 40),
                                 std::is_integral_v<T> ? "a whole number" : "a number", lo, hi));
    into = static_cast<T>(d);
  }

 private:
  const json& j_;
  std::string path_;
};

constexpr double kMiB = 1 << 20;

AdNetworkConfig ReadNetwork(const Reader& read) {
  AdNetworkConfig n;
  read("appId", n.appId);
  // Both names fill appId; when both are present gameId wins, because it is read last.
  read("gameId", n.appId);
  read("interstitialUnit", n.interstitialUnit);
  read("rewardedUnit", n.rewardedUnit);
  read("appOpenUnit", n.appOpenUnit);
  read("bannerUnit", n.bannerUnit);
  read("consentRequired", n.consentRequired);
  read("consentError", n.consentError);
  read("fillRate", n.fillRate, 0, 1);
  read("loadSeconds", n.loadSeconds, 0, 3600);
  read("failShow", n.failShow);
  read("adSeconds", n.adSeconds, 0, 3600);
  read("unfilledUnits", n.unfilledUnits);
  return n;
}

AppConfig Parse(const json& j) {
  if (!j.is_object()) throw BadValue("it is not a JSON object");
  AppConfig c;
  const Reader read(j, "");
  read("packageName", c.packageName);
  read("storeBaseUrl", c.storeBaseUrl);
  read("privacyUrl", c.privacyUrl);
  read("installedPackages", c.installedPackages);
  read("timeUrl", c.timeUrl);
  read("probeUrls", c.probeUrls);
  if (read.Has("promo")) {
    const Reader promo = read.Child("promo");
    promo("catalogueUrl", c.catalogueUrl);
    promo("downloadBase", c.downloadBase);
    promo("maxCatalogueBytes", c.maxCatalogueBytes, 1, 16 * kMiB);
    promo("maxPictureBytes", c.maxPictureBytes, 1, 64 * kMiB);
    promo("maxGifBytes", c.maxGifBytes, 1, 64 * kMiB);
  }
  if (read.Has("ads")) {
    const Reader ads = read.Child("ads");
    if (ads.Has("primary")) c.primary = ReadNetwork(ads.Child("primary"));
    if (ads.Has("secondary")) c.secondary = ReadNetwork(ads.Child("secondary"));
    ads("housePackage", c.housePackage);
  }
  return c;
}

}  // namespace

// A listed unit never fills and takes no random draw. For the others, with a fillRate of 0.25, a
// draw of 0.2 fills and one of 0.25 does not.
bool AdNetworkConfig::Fills(const std::string& unit) const {
  return std::find(unfilledUnits.begin(), unfilledUnits.end(), unit) == unfilledUnits.end() &&
         engine::Random::value() < fillRate;
}

namespace {

struct Holder {
  AppConfig config;
  bool loaded = false;
};

Holder& TheHolder() {
  static Holder h;
  return h;
}

}  // namespace

AppConfig& AppConfig::Get() {
  Holder& h = TheHolder();
  if (!h.loaded) {
    // Set before the attempt, so a missing or malformed file is logged once and the defaults stay,
    // instead of being tried again at every Get.
    h.loaded = true;
    std::string error;
    if (!Load(engine::AssetsDir() / "config.json", &error)) spdlog::error("config: {}", error);
  }
  return h.config;
}

bool AppConfig::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  std::optional<AppConfig> config = FromText(text.str(), &why);
  if (!config) {
    if (error) *error = file.string() + " is not a valid configuration: " + why;
    return false;
  }
  Set(std::move(*config));
  return true;
}

std::optional<AppConfig> AppConfig::FromText(std::string_view text, std::string* error) {
  try {
    return Parse(json::parse(text));
  } catch (const std::exception& e) {  // json's own errors and BadValue
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// Marks the holder loaded so that a later Get does not replace these values with the file's. The
// values change in place: references obtained from Get stay valid but show the new content.
void AppConfig::Set(AppConfig config) {
  Holder& h = TheHolder();
  h.loaded = true;
  h.config = std::move(config);
  engine::Host::SetStoreBaseUrl(h.config.storeBaseUrl);
  engine::Host::SetInstalledPackages(h.config.installedPackages);
}

void AppConfig::Reset() { TheHolder() = Holder{}; }
