#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/ads/PromoCatalogue.h"
#include "game/core/Singleton.h"

// The cross-promotion: the catalogue of the maker's other apps, downloaded at start and cached
// with each app's icon, animated icon and banner in the data folder; the rotation the promo
// tiles draw from; and the "new app" marks.
class PromoManager : public Singleton<PromoManager> {
 public:
  static constexpr const char* kFolder = "Promotion/savePath";
  static constexpr const char* kCatalogueFile = "Game.xml";

  static PromoManager* Instance() { return GetInstance(); }

  std::vector<AppData> appList;
  std::vector<int> indexNums1, indexNums2;
  int appIndex = -1;
  std::string urlXML, downUrl;
  std::filesystem::path savePath, xmlPath;

  void Init() override;
  // Re-reads the cached catalogue (the start does this, and again after the download).
  void ReadXml();
  int GetAppIndex();
  // `action(isIcon, isGif, isBanner)` once per picture as soon as it is there (or failed).
  void DownloadAppData(int index, std::function<void(bool, bool, bool)> action);
  bool IsNewApp(const std::string& pkg) const;
  void SetIsNewFasle(const std::string& pkg);
  int GetNewAppNum() const;
  // Loads done, for tests and the tiles: no download of the catalogue or a picture is running.
  bool idle() const { return !catalogueRunning_ && running_.empty(); }

 private:
  void DownloadCatalogue();
  void Fetch(const std::string& downPath, const std::filesystem::path& file, std::size_t cap,
             std::function<void()> done);
  bool catalogueRunning_ = false;
  std::map<std::filesystem::path, std::vector<std::function<void()>>> running_;  // file -> waiters
};
