// The launch: the loading bar over the start scene while the game scene loads, the home when
// the bar is full, the terms on a first launch (accepting starts the first level), and a whole
// round from the home through a won level back to the home.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/ads/sdk/NetworkAdView.h"
#include "game/core/GameStrings.h"
#include "game/core/SDKManager.h"
#include "game/screens/home/MainPanel.h"
#include "game/screens/home/ProtocolPanel.h"
#include "game/screens/home/StartPanel.h"
#include "tests/game/screens/level/LevelEndGame.h"

namespace {

// Counts the banner requests it hears (lives in the scene it is made in).
class BannerProbe : public engine::Component {
 public:
  int shows = 0;

 protected:
  void Awake() override {
    EventManager<GameEvent>::AddListener(GameEvent::BannerShow, this, [this](engine::Component*) { ++shows; });
  }
};

class LaunchTest : public LevelEndGame {
 protected:
  // Launches and stops one second in: the game scene has loaded behind the bar, which is half
  // full. A probe then hears the banner requests from the moment the bar fills.
  void LaunchToHalfBar() {
    ASSERT_TRUE(game.Launch());
    game.Advance(1.0);
    banner_ = engine::GameObject::Create("BannerProbe")->AddComponent<BannerProbe>();
  }
  // The player comes back: the same stored settings, a new process.
  void Relaunch() {
    game.Restart(11);
    LaunchToHalfBar();
  }
  int BannerShows() const { return banner_ ? banner_->shows : -1; }

  StartPanel* Start() const { return Ui().GetPanel<StartPanel>(UIType::START); }
  ProtocolPanel* Terms() const { return Ui().GetPanel<ProtocolPanel>(UIType::PROTOCOL); }
  MainPanel* Home() const { return Ui().GetPanel<MainPanel>(UIType::MAIN); }
  std::string BarText() const { return Start() && Start()->txt ? Start()->txt->text : "<none>"; }
  float BarFill() const { return Start() && Start()->bar ? Start()->bar->fillAmount : -1.0f; }
  bool ClossShown() const { return Terms() && Terms()->Closs && Terms()->Closs->activeSelf(); }
  bool Mode2Shown() const { return game.Manager().Mode_2->activeSelf(); }

  engine::ui::Button* ButtonOf(UIBase* panel, const char* path) const {
    const engine::Transform* t = panel ? panel->transform().Find(path) : nullptr;
    auto* button = t ? t->gameObject().GetComponent<engine::ui::Button>() : nullptr;
    if (!button) throw std::logic_error(std::string("no button ") + path);
    return button;
  }

  // The percentage the bar's text shows, or -1 when it is not "Loading..." and two decimals.
  double ShownPercent() const {
    static const std::regex kLoading(R"(Loading\.\.\.(\d{1,3}\.\d\d)%)");
    std::smatch m;
    const std::string text = BarText();
    return std::regex_match(text, m, kLoading) ? std::atof(m[1].str().c_str()) : -1.0;
  }

 private:
  engine::WeakRef<BannerProbe> banner_;
};

TEST_F(LaunchTest, LoadingBarCountsUpOverTheLoadAndHandsOverToTheHome) {
  ASSERT_TRUE(game.Launch());
  EXPECT_TRUE(Ui().IsActive(UIType::START));
  EXPECT_EQ(BarText(), "Connect to the server...");
  EXPECT_FLOAT_EQ(BarFill(), Start()->initAmount);
  EXPECT_EQ(GameManager::Instance(), nullptr);  // the start scene is up, the game scene not yet

  game.Frame();
  EXPECT_GE(ShownPercent(), 0.0) << BarText();
  game.Advance(0.5);
  // The start scene gave way to the game scene; the panel stayed on the persistent canvas.
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_TRUE(Ui().IsActive(UIType::START));
  EXPECT_FALSE(Mode2Shown());
  EXPECT_FALSE(game.Manager().Mode_1->activeSelf());
  EXPECT_EQ(engine::Camera::main()->gameObject().scene(), &game.Engine().scenes().active());

  game.Advance(0.5);
  EXPECT_NEAR(ShownPercent(), 50.0, 1.0) << BarText();
  const float init = Start()->initAmount;
  EXPECT_NEAR(BarFill(), init + (1.0f - init) * 0.5f, 0.02f);  // from its starting fill to full
  EXPECT_EQ(StartPanel::LoadingText(0.4512f), "Loading...45.12%");

  game.Advance(0.9);
  EXPECT_TRUE(Ui().IsActive(UIType::START));
  EXPECT_FALSE(Ui().IsActive(UIType::MAIN));
  game.Advance(0.2);
  EXPECT_FALSE(Ui().IsActive(UIType::START));
  EXPECT_EQ(BarText(), "Loading...100.00%");
  EXPECT_TRUE(Ui().IsActive(UIType::MAIN));
  // Nothing of a level runs behind the home.
  EXPECT_FALSE(Mode2Shown());
  EXPECT_TRUE(game.InFrames().empty());
  EXPECT_FALSE(Ui().IsActive(UIType::GAMEOVER));
}

// Contrast of two colours as a screen shows them (relative luminance, 1 to 21).
double Contrast(glm::vec4 a, glm::vec4 b) {
  const auto luminance = [](glm::vec4 c) {
    const auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A first launch asks for ad consent while the bar loads: the loading text shows under the
// form's card, readable on its dim, and goes with the bar.
TEST_F(LaunchTest, TheConsentFormShowsTheLoadingUnderItsCard) {
  AppConfig c = AppConfig::Get();
  c.primary.consentRequired = true;
  AppConfig::Set(c);
  ASSERT_TRUE(game.Launch());
  game.Advance(1.0);
  engine::GameObject* go = game.Engine().scenes().Find("NetworkAd");
  auto* form = go ? go->GetComponent<ads::NetworkAdView>() : nullptr;
  ASSERT_NE(form, nullptr) << "no consent form during the load";
  const engine::ui::Text* status = form->status.get();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->gameObject().activeInHierarchy());
  EXPECT_EQ(status->text.rfind("Loading...", 0), 0u) << status->text;
  EXPECT_NEAR(ShownPercent(), std::atof(status->text.c_str() + 10), 2.0) << status->text << " / " << BarText();
  const auto* dim = form->transform().Find("screen")->gameObject().GetComponent<engine::ui::Image>();
  ASSERT_NE(dim, nullptr);
  EXPECT_GE(Contrast(status->color, dim->color), 7.0);
  EXPECT_GE(status->fontSize, 40.0f);

  game.Advance(1.2);  // the bar is full: the home is up behind the form, which waits for an answer
  ASSERT_TRUE(Ui().IsActive(UIType::MAIN));
  ASSERT_TRUE(form->gameObject().activeInHierarchy());
  EXPECT_FALSE(status->gameObject().activeInHierarchy());
}

TEST_F(LaunchTest, AStalledFrameMovesTheBarOnByTheWholeStall) {
  ASSERT_TRUE(game.Launch());
  EXPECT_FALSE(SDKManager::Instance);  // the services wait for the bar's first frame
  game.Advance(0.1);
  EXPECT_TRUE(SDKManager::Instance);
  const double before = ShownPercent();
  // The game clock clamps a long frame; the bar goes by the time that really passed.
  game.Engine().Tick(0.4f);
  EXPECT_NEAR(ShownPercent() - before, 20.0, 0.5) << BarText();
  game.Advance(1.45);
  EXPECT_TRUE(Ui().IsActive(UIType::START));
  game.Advance(0.1);
  EXPECT_TRUE(Ui().IsActive(UIType::MAIN));
}

TEST_F(LaunchTest, AcceptingTheTermsStartsLevelOneWithTenMinutesOfInfiniteHearts) {
  LaunchToHalfBar();
  game.Advance(1.2);
  ASSERT_TRUE(Ui().IsActive(UIType::MAIN));
  ASSERT_TRUE(Ui().IsActive(UIType::PROTOCOL));
  EXPECT_EQ(BannerShows(), 0);  // no banner before the terms are accepted
  const int hearts = Save().CurrentEnergy;
  game.Advance(0.5);  // the panel's opening

  game.Press(ButtonOf(Terms(), "bg/AcceptBtn"));
  game.Advance(0.5);
  EXPECT_TRUE(Mode2Shown());
  EXPECT_EQ(Save().CurLevelID, 1);
  EXPECT_FALSE(game.InFrames().empty());
  EXPECT_FALSE(Ui().IsActive(UIType::MAIN));
  EXPECT_EQ(Ui().GetPanel(UIType::PROTOCOL), nullptr);  // destroyed for good
  EXPECT_EQ(Save().CurrentEnergy, hearts);
  EXPECT_TRUE(Save().IsInfiniteEnergy);
  EXPECT_EQ(Save().InfiniteSeconds, 600);
  EXPECT_TRUE(Save().isAcceptProctol);
  EXPECT_GE(BannerShows(), 1);  // the ads start loading, the banner with them

  Relaunch();
  EXPECT_TRUE(Save().isAcceptProctol);
  EXPECT_TRUE(Save().IsInfiniteEnergy);
  game.Advance(1.2);
  EXPECT_TRUE(Ui().IsActive(UIType::MAIN));
  EXPECT_FALSE(Ui().IsActive(UIType::PROTOCOL));
  EXPECT_EQ(Ui().GetPanel(UIType::PROTOCOL), nullptr);  // never even loaded
  EXPECT_EQ(BannerShows(), 1);                          // asked for as the home opened
  game.Advance(6.0);
  EXPECT_FALSE(Ui().IsActive(UIType::PROTOCOL));
}

TEST_F(LaunchTest, TheTermsCloseButtonComesThreeSecondsAfterEachShow) {
  LaunchToHalfBar();
  game.Advance(1.05);
  ASSERT_TRUE(Ui().IsActive(UIType::PROTOCOL));
  EXPECT_FALSE(ClossShown());
  game.Advance(2.8);
  EXPECT_FALSE(ClossShown());
  game.Advance(0.3);
  EXPECT_TRUE(ClossShown());

  // Shown again, it waits again.
  Ui().HidePanel(UIType::PROTOCOL, false);
  Ui().ShowPanel(UIType::PROTOCOL, false);
  EXPECT_FALSE(ClossShown());
  game.Advance(2.8);
  EXPECT_FALSE(ClossShown());
  game.Advance(0.3);
  EXPECT_TRUE(ClossShown());

  // The back key can neither close the terms nor reach the home behind them.
  engine::Input::PressKey(engine::Input::Key::Escape);
  game.Frame();
  engine::Input::ReleaseKey(engine::Input::Key::Escape);
  game.Frame();
  EXPECT_TRUE(Ui().IsActive(UIType::PROTOCOL));
  EXPECT_TRUE(Ui().IsActive(UIType::MAIN));
  EXPECT_FALSE(game.Engine().quitRequested());

  game.Press(ButtonOf(Terms(), "bg/Closs"));
  EXPECT_TRUE(game.Engine().quitRequested());
  EXPECT_FALSE(Save().isAcceptProctol);
}

// The opener is a script that writes what it was given, as the browser would receive it.
TEST_F(LaunchTest, ThePrivacyButtonOpensTheConfiguredPage) {
  const std::filesystem::path script = game.DataDir() / "opener", args = game.DataDir() / "args";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << args.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  engine::Host::SetOpenerProgram(script.string());
  AppConfig config = AppConfig::Get();
  config.privacyUrl = "https://kelvora.example/privacy";
  AppConfig::Set(config);
  LaunchToHalfBar();
  game.Advance(1.5);
  ASSERT_TRUE(Ui().IsActive(UIType::PROTOCOL));

  game.Press(ButtonOf(Terms(), "bg/PolicyBtn"));
  // No page configured: nothing opens.
  config.privacyUrl.clear();
  AppConfig::Set(config);
  game.Press(ButtonOf(Terms(), "bg/PolicyBtn"));
  EXPECT_EQ(engine::Host::WaitForOpeners(), std::vector<int>{0});
  engine::Host::SetOpenerProgram("");
  std::stringstream received;
  received << std::ifstream(args).rdbuf();
  EXPECT_EQ(received.str(), "https://kelvora.example/privacy\n");
  EXPECT_TRUE(Ui().IsActive(UIType::PROTOCOL));  // the terms wait for an answer
}

TEST_F(LaunchTest, FromTheHomeThroughAWonLevelBackToTheHomeOneLevelOn) {
  engine::Prefs::SetInt("isAcceptProctol", 1);
  engine::Prefs::SetInt("CurLevelID", 2);
  LaunchToHalfBar();
  EasyLevel(2, 300, 6, 1);
  game.Advance(1.2);
  ASSERT_TRUE(Ui().IsActive(UIType::MAIN));
  ASSERT_NE(Home(), nullptr);
  EXPECT_EQ(Home()->StartBtnLeveltxt->text, "Level 2");
  const int hearts = Save().CurrentEnergy;
  game.Advance(0.5);

  game.Press(Home()->LevelButton.get());
  ASSERT_TRUE(Home()->StartPanelOpen());
  game.Advance(0.5);
  game.Press(Home()->StartPanelPlayButton.get());
  game.Advance(0.5);
  EXPECT_TRUE(Mode2Shown());
  EXPECT_FALSE(Ui().IsActive(UIType::MAIN));
  EXPECT_EQ(Save().CurrentEnergy, hearts - 1);

  ASSERT_TRUE(WinWith(200));
  game.Press(Panel()->HomeBtn.get());
  game.Advance(0.5);
  EXPECT_TRUE(Ui().IsActive(UIType::MAIN));
  EXPECT_FALSE(Ui().IsActive(UIType::GAMEOVER));
  EXPECT_FALSE(Mode2Shown());
  EXPECT_EQ(Save().CurLevelID, 3);
  EXPECT_EQ(Home()->StartBtnLeveltxt->text, "Level 3");
  EXPECT_EQ(Relaunched().CurLevelID, 3);
}

}  // namespace
