/*
 * Keeps the list of promoted apps from a cached catalogue and fetches their pictures on demand.
 * Init sets the paths, reads the cache and then starts a download; when that ends, the list is
 * read again from whichever catalogue is then on disk. Callers draw an index from the rotation and
 * pass it to the picture loader, which shares one download per file among its waiters. The
 * download callbacks hold a weak reference and do nothing once the manager is gone.
 */
#include "game/ads/PromoManager.h"

#include <fstream>
#include <optional>
#include <sstream>

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/host/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/StoreLink.h"
#include "game/data/StoredKeys.h"
#include "game/net/AppConfig.h"
#include "game/net/FileTool.h"

namespace {

// Gives nullopt for a missing, unreadable or over-cap file; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::size_t cap) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > cap) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return in ? std::optional(text.str()) : std::nullopt;
}

}  // namespace

void PromoManager::Init() {
  const AppConfig& c = AppConfig::Get();
  urlXML = c.catalogueUrl;
  downUrl = c.downloadBase;
  savePath = engine::DataDir::GetDataDir() / kFolder;
  xmlPath = savePath / kCatalogueFile;
  std::error_code ec;
  std::filesystem::create_directories(savePath, ec);
  // Pieces of downloads a quit broke off.
  for (const auto& entry : std::filesystem::directory_iterator(savePath, ec))
    if (entry.path().extension() == FileTool::kPartSuffix) std::filesystem::remove(entry.path(), ec);
  // The cache is read first, so apps are available while the download runs or if it fails.
  ReadXml();
  DownloadCatalogue();
}

void PromoManager::ReadXml() {
  const auto text = ReadFile(xmlPath, AppConfig::Get().maxCatalogueBytes);
  // Without a readable cache the list stays as it was; it is cleared only after a successful read.
  if (!text) return;
  PromoCatalogue::Result r = PromoCatalogue::Parse(*text, AppConfig::Get().packageName);
  if (!r.ok) spdlog::warn("promotion: the catalogue is damaged ({}); keeping the entries before it", r.error);
  appList.clear();
  for (AppData& app : r.apps) {
    if (StoreLink::InstalledApk(app.packageName)) continue;
    app.iconPath = (savePath / (app.packageName + "_icon_.bytes")).string();
    app.gifPath = (savePath / (app.packageName + "_gif_.bytes")).string();
    app.bannerPath = (savePath / (app.packageName + "_banner_.bytes")).string();
    appList.push_back(std::move(app));
  }
}

void PromoManager::DownloadCatalogue() {
  if (urlXML.empty()) return;
  catalogueRunning_ = true;
  std::filesystem::path fresh = xmlPath;
  fresh += ".download";
  engine::WeakRef<PromoManager> self(this);
  StartCoroutine(FileTool::DownLoadFile(
      urlXML, fresh,
      [self, fresh](bool ok) {
        PromoManager* me = self.get();
        if (!me) return;
        me->catalogueRunning_ = false;
        std::error_code ec;
        // The cache is replaced only by a catalogue that reads whole.
        const std::optional<std::string> text = ok ? ReadFile(fresh, AppConfig::Get().maxCatalogueBytes) : std::nullopt;
        if (text && PromoCatalogue::Parse(*text, AppConfig::Get().packageName).ok) {
          std::filesystem::rename(fresh, me->xmlPath, ec);
        } else {
          if (ok) spdlog::warn("promotion: the downloaded catalogue does not read; the cached one stays");
          std::filesystem::remove(fresh, ec);
        }
        me->ReadXml();
      },
      {}, AppConfig::Get().maxCatalogueBytes));
}

// Draws without repeats within a round: an index moves from indexNums1 to indexNums2 when drawn.
// With 3 apps, {0,1,2} and a draw of 1 leave {0,2} and {1}; after three draws indexNums2 holds all
// three and becomes the next round's indexNums1. If its size no longer matches the list, the round
// is rebuilt as 0..n-1. An empty list returns 0, which is not a valid index then, and leaves
// appIndex alone.
int PromoManager::GetAppIndex() {
  const int n = static_cast<int>(appList.size());
  if (n == 0) return 0;
  if (indexNums1.empty()) {
    if (static_cast<int>(indexNums2.size()) == n)
      indexNums1 = indexNums2;
    else
      for (int i = 0; i < n; ++i) indexNums1.push_back(i);
    indexNums2.clear();
  }
  const int size = static_cast<int>(indexNums1.size());
  const int p = size > 1 ? engine::Random::Range(0, size - 1) : 0;
  appIndex = indexNums1[static_cast<std::size_t>(p)];
  indexNums2.push_back(appIndex);
  indexNums1.erase(indexNums1.begin() + p);
  return appIndex;
}

void PromoManager::Fetch(const std::string& downPath, const std::filesystem::path& file, std::size_t cap,
                         std::function<void()> done) {
  std::error_code ec;
  // Nothing to download: `done` runs before Fetch returns. It carries no result, so a waiter that
  // needs the picture has to look for the file.
  if (std::filesystem::exists(file, ec) || downPath.empty() || downUrl.empty()) {
    done();
    return;
  }
  auto [it, fresh] = running_.try_emplace(file);
  it->second.push_back(std::move(done));
  if (!fresh) return;  // already on its way
  engine::WeakRef<PromoManager> self(this);
  StartCoroutine(FileTool::DownLoadFile(
      PromoCatalogue::DownloadUrl(downUrl, downPath), file,
      [self, file](bool) {
        PromoManager* me = self.get();
        if (!me) return;
        // The entry leaves the map before the waiters run, so a waiter that calls Fetch for this
        // file again does not grow the vector being walked.
        auto node = me->running_.extract(file);
        for (auto& waiter : node.mapped()) waiter();
      },
      {}, cap));
}

void PromoManager::DownloadAppData(int index, std::function<void(bool, bool, bool)> action) {
  // An index out of range ends here without any call of `action`.
  if (index < 0 || index >= static_cast<int>(appList.size())) return;
  const AppData& app = appList[static_cast<std::size_t>(index)];
  const AppConfig& c = AppConfig::Get();
  Fetch(app.iconPath_down, app.iconPath, c.maxPictureBytes, [action] { action(true, false, false); });
  Fetch(app.gifPath_down, app.gifPath, c.maxGifBytes, [action] { action(false, true, false); });
  Fetch(app.bannerPath_down, app.bannerPath, c.maxPictureBytes, [action] { action(false, false, true); });
}

// The stored value is inverted: 1 means seen, and a missing entry reads as 0, so an app never
// marked counts as new.
bool PromoManager::IsNewApp(const std::string& pkg) const { return engine::Prefs::GetInt(keys::AppIsNew(pkg), 0) != 1; }

void PromoManager::SetIsNewFasle(const std::string& pkg) { engine::Prefs::SetInt(keys::AppIsNew(pkg), 1); }

int PromoManager::GetNewAppNum() const {
  int n = 0;
  for (const AppData& app : appList) n += IsNewApp(app.packageName) ? 1 : 0;
  return n;
}
