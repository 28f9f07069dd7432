/*
 * Checks the life of the service root: which services it creates, that a second root gives way to
 * the first, the order of release on quit, and when analytics start to be written. Small probe
 * services write to a shared journal, which turns the start and release order into a list that can
 * be compared. The analytics tests read the event file back line by line as JSON.
 */
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/OurAdsManager.h"
#include "game/ads/ServiceRoot.h"
#include "game/ads/UnityAdManager.h"
#include "game/core/OurGameAnalysis.h"
#include "game/core/SDKManager.h"
#include "tests/game/ads/ServicesFixture.h"

namespace {

// A single list shared by all probes. It lasts as long as the program, so a test clears it before
// relying on its content.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Each letter makes a separate type with its own singleton, while the same letter used twice names
// the same service.
template <char Name>
class ProbeService : public Singleton<ProbeService<Name>> {
 public:
  void Init() override { Journal().push_back(std::string("init ") + Name); }
  void Release() override { Journal().push_back(std::string("release ") + Name); }
};

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  // parse throws on a line that is not valid JSON, so a damaged line fails the test.
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

using ServiceRootTest = ServicesTest;

TEST_F(ServiceRootTest, StartsTheServicesOnceAndReleasesThemLastFirstOnQuit) {
  SDKManager* root = StartServices();
  ASSERT_NE(root, nullptr);
  engine::GameObject& obj = root->gameObject();
  EXPECT_NE(obj.GetComponent<AdController>(), nullptr);
  EXPECT_NE(obj.GetComponent<AdmobManager>(), nullptr);
  EXPECT_NE(obj.GetComponent<UnityAdManager>(), nullptr);
  EXPECT_EQ(AdController::Instance(), obj.GetComponent<AdController>());
  EXPECT_TRUE(OurAdsManager::Exists());

  // A second root removes itself and starts nothing.
  EXPECT_EQ(StartServices(), root);
  // The surplus root is gone only after a frame, so the lookup by name has to wait for it.
  Frame();
  EXPECT_EQ(engine::Engine::Get().scenes().Find("SDKManager"), &obj);

  Journal().clear();
  root->AddSingleton<ProbeService<'a'>>();
  root->AddSingleton<ProbeService<'b'>>();
  root->AddSingleton<ProbeService<'a'>>();  // already there: nothing
  engine::Engine::Get().Quit();
  // Adding a second time ran no second Init, and the releases come in the reverse of the starting
  // order.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init a", "init b", "release b", "release a"}));
  EXPECT_EQ(AdmobManager::Instance()->InterstitialAdController, nullptr);  // released too
}

TEST_F(ServiceRootTest, AnalyticsAreJsonLinesInTheDataFolder) {
  StartServices();
  AdController::Instance()->ShowRewardAd([](bool, AdType) {}, "ReviveBtn_Video", "");
  OurGameAnalysis::Event("click_ourvideo");
  OurGameAnalysis::Event("Model_2_CurLevel_3", "Win");
  const auto lines = Lines(dataDir() / OurGameAnalysis::kFileName);
  // Stops the test when there are too few lines, as size() - 2 is unsigned and would wrap round to
  // a huge index.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "UnityAd RewardAd Show Fail");  // nothing loaded yet: the house video
  EXPECT_EQ(lines[0]["label"], "ReviveBtn_Video");
  EXPECT_EQ(lines[0]["app"], "Kelvora");
  // The time comes from the fixture's device clock, fixed at noon, and not from the machine.
  EXPECT_EQ(lines[0]["time"], "2026-12-18 12:00:00");
  EXPECT_EQ(lines[lines.size() - 2]["name"], "click_ourvideo");
  // An event sent without a label leaves the key out instead of writing an empty one.
  EXPECT_FALSE(lines[lines.size() - 2].contains("label"));
  EXPECT_EQ(lines.back()["label"], "Win");
}

TEST_F(ServiceRootTest, NothingIsRecordedBeforeTheRootStartsAnalytics) {
  // This test never calls StartServices, so the event has to vanish without even creating the
  // file.
  OurGameAnalysis::Event("Model_2_CurLevel_1", "play");
  EXPECT_FALSE(std::filesystem::exists(dataDir() / OurGameAnalysis::kFileName));
}

}  // namespace
