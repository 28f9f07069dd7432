/*
 * Follows the promotion catalogue from download through parsing and caching to the pictures, the
 * rotation, the new marks and the store links. Start points the configuration at a local server,
 * starts the services and settles, so a test begins with the catalogue read. The server can be
 * told to misbehave, and calling Init again on the same manager stands in for another launch with
 * the cache still on disk. Settle must come after each step that starts downloads, as they finish
 * over later frames.
 */
#include <fstream>
#include <set>

#include "engine/host/Host.h"
#include "game/ads/PromoManager.h"
#include "game/ads/ServiceRoot.h"
#include "game/ads/StoreLink.h"
#include "game/core/SDKManager.h"
#include "game/net/FileTool.h"
#include "tests/engine/net/DevServerProcess.h"
#include "tests/game/ads/ServicesFixture.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that picture bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which fails the comparisons below instead of throwing.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PromoTest : public ServicesTest {
 protected:
  // The service root against the devserver, with one of the maker's apps installed.
  PromoManager& Start(DevServerProcess& server) {
    // Works on a copy of the current configuration, so settings a test made beforehand, such as a
    // larger catalogue limit, are kept.
    AppConfig c = AppConfig::Get();
    c.catalogueUrl = server.Url("/promo/Game.xml");
    c.downloadBase = server.Url("/promo/");
    c.installedPackages = {"com.tallowbyte.tidepool"};
    AppConfig::Set(c);
    StartServices();
    Settle();
    return *PromoManager::Instance();
  }
  void Settle() {
    // The bound of 200 steps, about 10 seconds of stepped time, keeps a download that never ends
    // from hanging the run.
    for (int i = 0; i < 200 && !PromoManager::Instance()->idle(); ++i) AdvanceWithNet(0.05);
  }
  static std::vector<std::string> Packages(const PromoManager& p) {
    std::vector<std::string> out;
    for (const AppData& a : p.appList) out.push_back(a.packageName);
    return out;
  }
};

TEST_F(PromoTest, InstalledAppsAndThisGameAreNotPromotedAndTheCatalogueIsCached) {
  DevServerProcess server;
  PromoManager& promo = Start(server);
  // The order is checked too: tests here and in the tile suite rely on skyhop being at position 0
  // and mintmatch at 1.
  EXPECT_EQ(Packages(promo), (std::vector<std::string>{"com.tallowbyte.skyhop", "com.tallowbyte.mintmatch"}));
  EXPECT_TRUE(fs::exists(promo.xmlPath));
  EXPECT_EQ(promo.xmlPath, dataDir() / "Promotion/savePath/Game.xml");
  // Cached pictures are named after the package and the kind of picture, not after the file name
  // in the catalogue.
  EXPECT_EQ(promo.appList[0].iconPath, (dataDir() / "Promotion/savePath/com.tallowbyte.skyhop_icon_.bytes").string());
}

TEST_F(PromoTest, PicturesAreDownloadedOnceAndNeverHalfWritten) {
  DevServerProcess server;
  PromoManager& promo = Start(server);
  std::vector<std::string> calls;
  promo.DownloadAppData(0, [&](bool icon, bool gif, bool banner) {
    // Each call reports one picture. The answers are collected and compared as a set, because the
    // order in which downloads finish is not fixed.
    calls.push_back(icon ? "icon" : gif ? "gif" : banner ? "banner" : "?");
  });
  Settle();
  EXPECT_EQ(std::set<std::string>(calls.begin(), calls.end()), (std::set<std::string>{"icon", "gif", "banner"}));
  const AppData& app = promo.appList[0];
  // The first bytes show that real pictures were stored: a GIF starts with GIF89a, and a PNG has
  // the letters PNG after one leading byte.
  EXPECT_EQ(Slurp(app.gifPath).substr(0, 6), "GIF89a");
  EXPECT_EQ(Slurp(app.iconPath).substr(1, 3), "PNG");
  for (const auto& e : fs::directory_iterator(promo.savePath)) EXPECT_NE(e.path().extension(), ".part");

  // Cached now: the answers come at once, with the server gone.
  server.Stop();
  calls.clear();
  promo.DownloadAppData(0, [&](bool, bool, bool) { calls.push_back("x"); });
  // No frame has passed since the call, so all three answers came from inside DownloadAppData.
  EXPECT_EQ(calls.size(), 3u);
  // A position past the end of the list makes no call at all, so the count stays at 3.
  promo.DownloadAppData(7, [&](bool, bool, bool) { calls.push_back("beyond"); });
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(PromoTest, AQuitPartWayLeavesNoPictureUnderItsName) {
  DevServerProcess server({"--fault", "huge"});
  const fs::path target = dataDir() / "big_icon_.bytes";
  // The coroutine belongs to this object, so destroying the object ends the download between two
  // writes, before it can finish or call back.
  auto* owner = engine::GameObject::Create("downloader")->AddComponent<engine::ui::RectTransform>();
  bool finished = false;
  owner->StartCoroutine(FileTool::DownLoadFile(
      server.Url("/terms.txt"), target, [&](bool) { finished = true; }, {}, 32u << 20));
  AdvanceWithNet(0.2);                    // the body is in; a few of its 800 chunks are written
  engine::Destroy(&owner->gameObject());  // the game quits
  Frame();
  EXPECT_FALSE(finished);
  EXPECT_FALSE(fs::exists(target));
  fs::path part = target;
  // += appends the suffix to the file name itself; /= would have made it an entry inside a folder
  // of that name.
  part += FileTool::kPartSuffix;
  // The unfinished bytes stay under the suffixed name, so whoever looks for the target finds
  // either a whole file or none.
  EXPECT_TRUE(fs::exists(part));
}

TEST_F(PromoTest, OnlyACatalogueThatReadsWholeReplacesTheCache) {
  DevServerProcess server;
  PromoManager& promo = Start(server);
  const std::string cached = Slurp(promo.xmlPath);
  for (const char* fault : {"badxml", "truncate", "status500", "huge"}) {
    SCOPED_TRACE(fault);
    server.SetFault(fault);
    promo.Init();  // a new run
    Settle();
    // Each kind of failure must leave the stored file the same byte for byte, and the list of two
    // apps is then filled from it.
    EXPECT_EQ(Slurp(promo.xmlPath), cached);
    EXPECT_EQ(promo.appList.size(), 2u);
    EXPECT_FALSE(fs::exists(fs::path(promo.xmlPath).concat(".download")));
  }
}

TEST_F(PromoTest, AHostileCatalogueIsReadSafely) {
  DevServerProcess server({"--fault", "hostilexml"});
  PromoManager& promo = Start(server);
  // Entries with unusable picture addresses stay in the list; it is the addresses that are
  // dropped, as the checks below show.
  EXPECT_EQ(Packages(promo), (std::vector<std::string>{"com.tallowbyte.laughs", "com.evil.absolute", "com.evil.dots",
                                                       "com.tallowbyte.skyhop"}));
  const AppData& laughs = promo.appList[0];
  EXPECT_LT(laughs.name.size(), 10u);  // entities are not expanded
  // This text would appear if the parser had pulled a system account file in through an external
  // entity.
  EXPECT_EQ(laughs.description.find("root:"), std::string::npos);
  const AppData& absolute = promo.appList[1];
  EXPECT_TRUE(absolute.iconPath_down.empty());    // "/etc/passwd"
  EXPECT_TRUE(absolute.gifPath_down.empty());     // "file:///etc/passwd"
  EXPECT_TRUE(absolute.bannerPath_down.empty());  // another host
  const AppData& dots = promo.appList[2];
  EXPECT_TRUE(dots.iconPath_down.empty());
  EXPECT_TRUE(dots.gifPath_down.empty());
  // An encoded climb stays a plain name on the server: its "%" is encoded again.
  EXPECT_EQ(PromoCatalogue::DownloadUrl("http://h/", dots.bannerPath_down), "http://h/pictures/%252e%252e/x.png");
  // Walks the whole data folder, since package names from the catalogue become part of file names
  // there.
  for (const auto& e : fs::recursive_directory_iterator(dataDir()))
    EXPECT_EQ(e.path().string().find(".."), std::string::npos) << e.path();
}

TEST_F(PromoTest, ACatalogueNestedDeepIsReadWithoutRunningOutOfStack) {
  DevServerProcess server({"--fault", "deepxml"});  // 70,000 elements deep, about 490 KB
  AppConfig c = AppConfig::Get();
  // 1 MiB leaves room for the 490 KB document, so it is the nesting that is tested and not the
  // size limit. This has to come before Start, which keeps the value.
  c.maxCatalogueBytes = 1u << 20;
  AppConfig::Set(c);
  PromoManager& promo = Start(server);
  EXPECT_EQ(Packages(promo), (std::vector<std::string>{"com.tallowbyte.skyhop"}));
  server.Stop();
  promo.Init();  // the next launch, from the cache
  Settle();
  EXPECT_EQ(Packages(promo), (std::vector<std::string>{"com.tallowbyte.skyhop"}));

  // Deeper than any stack holds frames for, and cut off inside: the entries before the break stay.
  std::string xml = "<promotion><gift><packagename>com.tallowbyte.first</packagename></gift>";
  // 400,000 opening tags that are never closed. The second gift sits beneath them all, so finding
  // it shows that depth does not cost the parser stack.
  for (int i = 0; i < 400000; ++i) xml += "<a>";
  xml += "<gift><packagename>com.tallowbyte.deep</packagename></gift>";
  const PromoCatalogue::Result cut = PromoCatalogue::Parse(xml, "com.tallowbyte.kelvora");
  // The result is marked as not whole, yet it still carries the entries completed before the text
  // ran out.
  EXPECT_FALSE(cut.ok);
  ASSERT_EQ(cut.apps.size(), 2u);
  EXPECT_EQ(cut.apps[0].packageName, "com.tallowbyte.first");
  EXPECT_EQ(cut.apps[1].packageName, "com.tallowbyte.deep");
}

TEST(PromoAddress, PartsArePercentEncodedAndStoreLinksNeedAPackageName) {
  // The space becomes %20 and the question mark %3F, while the slash between folders is kept.
  EXPECT_EQ(PromoCatalogue::DownloadUrl("http://h/promo/", "pictures/a b?.png"),
            "http://h/promo/pictures/a%20b%3F.png");
  // In turn: nothing, no dot, a part starting with a digit, an empty part, a trailing dot, a path,
  // shell characters and an extra query parameter.
  for (const char* bad :
       {"", "single", "1com.x", "com..x", "com.x.", "../../prefs", "com.evil;touch /tmp/x", "com.a&id=b"})
    EXPECT_EQ(StoreLink::StoreUrl(bad), "") << bad;
  engine::Host::SetStoreBaseUrl("http://127.0.0.1:8765/store/details?id=");
  EXPECT_EQ(StoreLink::StoreUrl("com.tallowbyte.sky_hop2"),
            "http://127.0.0.1:8765/store/details?id=com.tallowbyte.sky_hop2&referrer=refer_from_kelvora");
  EXPECT_TRUE(StoreLink::IsValidPackageName("zeph.music.game"));
  // The base address is a setting of the host and no fixture restores it here, so it is cleared
  // for the tests that follow.
  engine::Host::SetStoreBaseUrl("");
}

TEST_F(PromoTest, RotationHandsOutEveryPositionOnceACycleTheLastOneLast) {
  DevServerProcess server;
  PromoManager& promo = Start(server);
  // Blank entries are enough, since the rotation only deals in positions.
  promo.appList.assign(3, AppData{});
  for (int cycle = 0; cycle < 20; ++cycle) {
    // When the first list is used up and the second holds all three, the second is the order the
    // coming cycle starts from; otherwise the plain order 0, 1, 2 is assumed. Either way its last
    // position must come last again.
    const std::vector<int> before =
        promo.indexNums1.empty() && promo.indexNums2.size() == 3 ? promo.indexNums2 : std::vector<int>{0, 1, 2};
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) got.push_back(promo.GetAppIndex());
    EXPECT_EQ(std::set<int>(got.begin(), got.end()), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(got.back(), before.back()) << "cycle " << cycle;
  }
}

TEST_F(PromoTest, NewMarksClearForGood) {
  DevServerProcess server;
  PromoManager& promo = Start(server);
  EXPECT_EQ(promo.GetNewAppNum(), 2);
  EXPECT_TRUE(promo.IsNewApp("com.tallowbyte.skyhop"));
  promo.SetIsNewFasle("com.tallowbyte.skyhop");
  EXPECT_EQ(promo.GetNewAppNum(), 1);
  engine::Prefs::Flush();
  // The stored value works the other way round from the question IsNewApp answers: 1 means the
  // mark has been cleared.
  EXPECT_EQ(engine::Prefs::GetInt("appIsNewcom.tallowbyte.skyhop"), 1);
}

}  // namespace
