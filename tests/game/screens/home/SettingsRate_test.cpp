// The home's settings (the switches drive the sound player and the music and survive a relaunch),
// the rating prompt and its stars, and the exit prompt the back key opens on the home.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "game/ads/StoreLink.h"
#include "game/core/AudioManager.h"
#include "game/screens/home/RatePanel.h"
#include "game/screens/home/SettingPanel.h"
#include "tests/game/screens/home/HomeGame.h"

namespace {

class SettingsRateTest : public HomeGame {
 protected:
  void BackKey() {
    engine::Input::PressKey(engine::Input::Key::Escape);
    game.Frame();
    engine::Input::ReleaseKey(engine::Input::Key::Escape);
    game.Frame();
  }
  SettingPanel* Settings() const { return Ui().GetPanel<SettingPanel>(UIType::SETTING); }
  RatePanel* Rate() const { return Ui().GetPanel<RatePanel>(UIType::RATE); }

  // The store page cannot open: the opener program is missing.
  void NoStore() { engine::Host::SetOpenerProgram((game.DataDir() / "no-such-opener").string()); }
  // The store opens through a script that writes down the address it was given.
  std::filesystem::path UseStore() {
    const std::filesystem::path script = game.DataDir() / "opener", args = game.DataDir() / "args";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << args.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    engine::Host::SetOpenerProgram(script.string());
    engine::Host::SetStoreBaseUrl("https://store.example/apps/details?id=");
    return args;
  }
  static std::string Opened(const std::filesystem::path& args) {
    engine::Host::WaitForOpeners();
    std::stringstream received;
    received << std::ifstream(args).rdbuf();
    return received.str();
  }
};

TEST_F(SettingsRateTest, TheSwitchesDriveSoundAndMusicAndSurviveARelaunch) {
  ArriveHome();
  game.Press(Home().SettingButton.get());
  ASSERT_TRUE(Ui().IsActive(UIType::SETTING));
  EXPECT_FALSE(Settings()->SoundObj->activeSelf());
  AudioManager::Instance().PlayBGM();
  game.Press(Settings()->SoundButton.get());
  game.Press(Settings()->MusicButton.get());
  game.Press(Settings()->VibrateButton.get());
  EXPECT_FALSE(Save().soundSwitch);
  EXPECT_FALSE(AudioManager::Instance().turnSound);
  EXPECT_FALSE(Save().musicSwitch);
  ASSERT_NE(AudioManager::Instance().BGM, nullptr);
  EXPECT_FALSE(AudioManager::Instance().BGM->isPlaying());
  EXPECT_FALSE(Save().vibrateValue);
  for (const auto* mark : {&Settings()->SoundObj, &Settings()->MusicObj, &Settings()->VibrateObj})
    EXPECT_TRUE((*mark)->activeSelf());
  game.Press(Settings()->CloseButton.get());
  game.Advance(1.0);
  EXPECT_FALSE(Ui().IsActive(UIType::SETTING));

  Relaunched();
  ArriveHome();
  EXPECT_FALSE(Save().soundSwitch);
  EXPECT_FALSE(Save().musicSwitch);
  EXPECT_FALSE(Save().vibrateValue);
  game.Press(Home().SettingButton.get());
  EXPECT_TRUE(Settings()->MusicObj->activeSelf());
  game.Press(Settings()->MusicButton.get());
  EXPECT_TRUE(Save().musicSwitch);
  EXPECT_TRUE(AudioManager::Instance().BGM->isPlaying());
  EXPECT_FALSE(Settings()->MusicObj->activeSelf());
  // The back key closes the settings like the cross.
  BackKey();
  game.Advance(1.0);
  EXPECT_FALSE(Ui().IsActive(UIType::SETTING));
}

TEST_F(SettingsRateTest, TheRateButtonOfTheSettingsOpensTheStorePage) {
  const auto args = UseStore();
  ArriveHome();
  game.Press(Home().SettingButton.get());
  game.Press(Settings()->RateButton.get());
  EXPECT_EQ(Opened(args), StoreLink::StoreUrl(AppConfig::Get().packageName) + "\n");
}

// The back key on the home asks before leaving; "Exit" stores the player state and quits.
TEST_F(SettingsRateTest, TheBackKeyOnTheHomeOpensTheExitPrompt) {
  ArriveHome();
  BackKey();
  ASSERT_TRUE(Ui().IsActive(UIType::RATE));
  EXPECT_TRUE(Rate()->isExit);
  EXPECT_TRUE(Rate()->exitForm->activeSelf());
  EXPECT_TRUE(Rate()->adExitNode->activeSelf());  // not rated yet: the stars
  EXPECT_FALSE(Rate()->rateNode->activeSelf());
  ASSERT_EQ(Rate()->adNode->transform().childCount(), 3);
  EXPECT_TRUE(Rate()->adNode->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_FALSE(Rate()->adNode->transform().GetChild(1)->gameObject().activeSelf());
  // The key again closes the prompt and the game goes on.
  BackKey();
  game.Advance(1.0);
  EXPECT_FALSE(Ui().IsActive(UIType::RATE));
  EXPECT_FALSE(game.Engine().quitRequested());

  BackKey();
  Save().coin = 4321;  // not stored yet
  game.Press(Rate()->ExitButton.get());
  EXPECT_TRUE(game.Engine().quitRequested());
  EXPECT_EQ(engine::Prefs::GetInt("coin", 0), 4321);
}

TEST_F(SettingsRateTest, AfterARatingTheExitPromptShowsTheGamesInsteadOfStars) {
  ArriveHome();
  Save().isRate = true;
  BackKey();
  ASSERT_TRUE(Ui().IsActive(UIType::RATE));
  EXPECT_FALSE(Rate()->adExitNode->activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Rate()->adNode->transform().GetChild(i)->gameObject().activeSelf());
}

// Fewer than five stars thank the player; five open the store, and only an opened store page
// counts as a rating.
TEST_F(SettingsRateTest, StarsThankOrOpenTheStore) {
  ArriveHome();
  struct Case {
    int stars;
    bool store;
    bool rated;
  };
  for (const Case c : {Case{4, false, true}, Case{5, false, false}, Case{5, true, true}}) {
    Save().isRate = false;
    std::filesystem::path args;
    if (c.store)
      args = UseStore();
    else
      NoStore();
    game.Press(Home().RateButton.get());
    ASSERT_TRUE(Ui().IsActive(UIType::RATE));
    EXPECT_FALSE(Rate()->isExit);
    EXPECT_TRUE(Rate()->rateNode->activeSelf());
    EXPECT_FALSE(Rate()->closeBtn->gameObject().activeSelf());
    game.Press(Rate()
                   ->rateNode->transform()
                   .Find("Button" + std::to_string(c.stars))
                   ->gameObject()
                   .GetComponent<engine::ui::Button>());
    EXPECT_EQ(Save().isRate, c.rated) << c.stars << " stars, store " << c.store;
    if (c.stars < 5) {
      EXPECT_TRUE(Ui().IsActive(UIType::TIP));
    }
    if (c.store) {
      EXPECT_EQ(Opened(args), StoreLink::StoreUrl(AppConfig::Get().packageName) + "\n");
    }
    game.Advance(2.0);
    EXPECT_FALSE(Ui().IsActive(UIType::RATE));
  }
  EXPECT_EQ(engine::Prefs::GetInt("isRate", 0), 1);
}

// The plain prompt's "not now" fades in and closes it, noting when it was asked.
TEST_F(SettingsRateTest, NotNowClosesThePromptAndNotesTheDate) {
  ArriveHome();
  DeviceClock::Set(DateTime{date::local_days{date::year{2026} / 12 / 24} + std::chrono::hours(9)});
  game.Press(Home().RateButton.get());
  EXPECT_LT(Rate()->notText->color.a, 0.1f);
  game.Advance(7.0);
  EXPECT_FLOAT_EQ(Rate()->notText->color.a, 1.0f);
  game.Press(Rate()->NotNowButton.get());
  game.Advance(1.0);
  EXPECT_FALSE(Ui().IsActive(UIType::RATE));
  EXPECT_FALSE(Save().isRate);
  EXPECT_EQ(Save().rateDate, DeviceClock::Now());
}

}  // namespace
