#include "game/net/AppConfig.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "engine/host/Host.h"

namespace {

using nlohmann::json;

template <class T>
void Read(const json& j, const char* key, T& into) {
  if (auto it = j.find(key); it != j.end() && !it->is_null()) into = it->get<T>();
}

AdNetworkConfig ReadNetwork(const json& j) {
  AdNetworkConfig n;
  Read(j, "appId", n.appId);
  Read(j, "gameId", n.appId);
  Read(j, "interstitialUnit", n.interstitialUnit);
  Read(j, "rewardedUnit", n.rewardedUnit);
  Read(j, "appOpenUnit", n.appOpenUnit);
  Read(j, "bannerUnit", n.bannerUnit);
  Read(j, "consentRequired", n.consentRequired);
  Read(j, "consentError", n.consentError);
  Read(j, "fillRate", n.fillRate);
  Read(j, "loadSeconds", n.loadSeconds);
  Read(j, "failShow", n.failShow);
  Read(j, "adSeconds", n.adSeconds);
  Read(j, "unfilledUnits", n.unfilledUnits);
  return n;
}

AppConfig Parse(const json& j) {
  AppConfig c;
  Read(j, "packageName", c.packageName);
  Read(j, "storeBaseUrl", c.storeBaseUrl);
  Read(j, "privacyUrl", c.privacyUrl);
  Read(j, "installedPackages", c.installedPackages);
  Read(j, "timeUrl", c.timeUrl);
  Read(j, "probeUrls", c.probeUrls);
  if (auto it = j.find("promo"); it != j.end()) {
    Read(*it, "catalogueUrl", c.catalogueUrl);
    Read(*it, "downloadBase", c.downloadBase);
    Read(*it, "maxCatalogueBytes", c.maxCatalogueBytes);
    Read(*it, "maxPictureBytes", c.maxPictureBytes);
    Read(*it, "maxGifBytes", c.maxGifBytes);
  }
  if (auto it = j.find("ads"); it != j.end()) {
    if (auto p = it->find("primary"); p != it->end()) c.primary = ReadNetwork(*p);
    if (auto s = it->find("secondary"); s != it->end()) c.secondary = ReadNetwork(*s);
    Read(*it, "housePackage", c.housePackage);
  }
  return c;
}

}  // namespace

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
  try {
    Set(Parse(json::parse(text.str())));
  } catch (const json::exception& e) {
    if (error) *error = file.string() + " is not a valid configuration: " + e.what();
    return false;
  }
  return true;
}

void AppConfig::Set(AppConfig config) {
  Holder& h = TheHolder();
  h.loaded = true;
  h.config = std::move(config);
  engine::Host::SetStoreBaseUrl(h.config.storeBaseUrl);
  engine::Host::SetInstalledPackages(h.config.installedPackages);
}

void AppConfig::Reset() { TheHolder() = Holder{}; }
