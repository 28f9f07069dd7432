// The revive offer of a full tray and the pause of a running level.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/level/LevelFlow.h"
#include "game/screens/level/PausePanel.h"
#include "game/screens/level/RevivePanel.h"
#include "tests/game/screens/level/LevelEndGame.h"

namespace {

class ReviveTest : public LevelEndGame {
 protected:
  // A level whose tray fills: 18 objects of six kinds.
  void StartFull(int level = 3) {
    Start(level, 300, 18, 6);
    ASSERT_TRUE(FillTray());
    game.Advance(Store_Model_2::kReviveDelay + 0.5);
    ASSERT_TRUE(Ui().IsActive(UIType::REVIVE));
  }
  RevivePanel* Revive() const { return Ui().GetPanel<RevivePanel>(UIType::REVIVE); }
};

TEST_F(ReviveTest, FullTrayOffersTheReviveAndTheVideoPlaysOn) {
  StartFull();
  const std::string clock = game.ClockText();
  EXPECT_FALSE(game.TapsAllowed());
  game.Advance(3.0);
  EXPECT_EQ(game.ClockText(), clock);  // the clock stands while the offer is open
  EXPECT_TRUE(probe()->results.empty());

  game.Press(Revive()->VideoBtn.get());
  WatchVideo();
  EXPECT_FALSE(Ui().IsActive(UIType::REVIVE));
  EXPECT_EQ(game.Tray().EemojiList.size(), 4u);  // the last three picks went back
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_FALSE(game.Manager().LevelDecided());
  game.Advance(2.0);
  EXPECT_NE(game.ClockText(), clock);
  EXPECT_TRUE(probe()->results.empty());

  // Every full tray offers it again.
  ASSERT_TRUE(FillTray());
  game.Advance(Store_Model_2::kReviveDelay + 0.5);
  EXPECT_TRUE(Ui().IsActive(UIType::REVIVE));
}

TEST_F(ReviveTest, ClosingTheOfferLosesTheLevelOnce) {
  StartFull();
  Save().CurRoyalRushLevel = 2;
  DataManager::SaveGameDataToJson();
  game.Press(Revive()->CloseBtn.get());
  // The loss view opens with its opening animation.
  game.Frame();
  ASSERT_TRUE(Ui().IsActive(UIType::GAMEOVER));
  EXPECT_LT(Panel()->canvasGroup->alpha, 1.0f);
  EXPECT_LT(Panel()->bgform->localScale().x, 1.0f);
  game.Advance(0.5);
  EXPECT_FLOAT_EQ(Panel()->canvasGroup->alpha, 1.0f);
  EXPECT_FALSE(Ui().IsActive(UIType::REVIVE));
  EXPECT_TRUE(Panel()->FalseUI->activeSelf());
  // The extra slot has no start that takes it: no tile offers it.
  EXPECT_FALSE(Panel()->Gird_Grid8_Btn->activeInHierarchy());
  EXPECT_EQ(probe()->results, std::vector<int>{0});
  EXPECT_EQ(Save().CurLevelID, 3);
  EXPECT_EQ(Save().CurRoyalRushLevel, 0);
  EXPECT_EQ(engine::Prefs::GetInt("CurRoyalRushLevel", -1), 0);
  // A video that ends after the loss pays nothing and lets no pick through.
  Revive()->Revive();
  EXPECT_FALSE(game.TapsAllowed());
  EXPECT_TRUE(game.Manager().LevelDecided());
}

TEST_F(ReviveTest, VideoWithFewerThanThreeLiveObjectsUndoesOnlyThose) {
  StartFull();
  // Only two picks of the history are still live objects.
  Store_Model_2& tray = game.Tray();
  while (tray.Last_emoji_Model_2.size() > 2) tray.Last_emoji_Model_2.erase(tray.Last_emoji_Model_2.begin());
  const std::size_t before = tray.EemojiList.size();
  Revive()->Revive();
  game.Advance(0.5);
  EXPECT_EQ(tray.EemojiList.size(), before - 2);
  EXPECT_TRUE(game.TapsAllowed());
}

class PauseTest : public LevelEndGame {
 protected:
  PausePanel* Pause() const { return Ui().GetPanel<PausePanel>(UIType::PAUSE); }
};

TEST_F(PauseTest, ClockStandsWhilePausedAndGoesOnFromTheSameSecond) {
  Start(3);
  game.Hud().InitializeTimer(42);
  game.Press(game.Hud().PauseButton);
  ASSERT_TRUE(Ui().IsActive(UIType::PAUSE));
  EXPECT_FALSE(game.TapsAllowed());
  EXPECT_FALSE(game.Manager().CanUseSkill);
  game.Advance(60.0);
  EXPECT_EQ(game.ClockText(), "00:42");
  game.Press(Pause()->ResumeButton.get());
  game.Advance(0.5);
  EXPECT_FALSE(Ui().IsActive(UIType::PAUSE));
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_EQ(game.ClockText(), "00:42");
  game.Advance(0.6);
  EXPECT_EQ(game.ClockText(), "00:41");
}

TEST_F(PauseTest, EscapePausesAndClosesThePauseAgain) {
  Start(3);
  engine::Input::PressKey(engine::Input::Key::Escape);
  game.Frame();
  engine::Input::ReleaseKey(engine::Input::Key::Escape);
  game.Frame();
  ASSERT_TRUE(Ui().IsActive(UIType::PAUSE));
  const std::string clock = game.ClockText();
  game.Advance(5.0);
  EXPECT_EQ(game.ClockText(), clock);
  engine::Input::PressKey(engine::Input::Key::Escape);
  game.Frame();
  engine::Input::ReleaseKey(engine::Input::Key::Escape);
  game.Advance(0.5);
  EXPECT_FALSE(Ui().IsActive(UIType::PAUSE));
  EXPECT_TRUE(game.TapsAllowed());

  // Losing the window's focus pauses the same way.
  level_flow::PauseForFocusLoss();
  game.Advance(0.5);
  EXPECT_TRUE(Ui().IsActive(UIType::PAUSE));
  EXPECT_FALSE(game.TapsAllowed());
}

TEST_F(PauseTest, SwitchesFlipAndAreSaved) {
  Start(3);
  game.Press(game.Hud().PauseButton);
  ASSERT_TRUE(Save().musicSwitch);
  game.Press(Pause()->MusicButton.get());
  game.Press(Pause()->SoundButton.get());
  EXPECT_FALSE(Save().musicSwitch);
  EXPECT_FALSE(Save().soundSwitch);
  EXPECT_TRUE(Save().vibrateValue);
  EXPECT_TRUE(Pause()->MusicObj->activeSelf());
  EXPECT_FALSE(Pause()->VibrateObj->activeSelf());
  const SaveData after = Relaunched();
  EXPECT_FALSE(after.musicSwitch);
  EXPECT_FALSE(after.soundSwitch);
  EXPECT_TRUE(after.vibrateValue);
}

TEST_F(PauseTest, QuitGoesHomeKeepingTheLevelAndEndingTheStreak) {
  Start(21);
  Save().CurRoyalRushLevel = 2;
  DataManager::SaveGameDataToJson();  // a player who got here has it stored
  const int hearts = Save().CurrentEnergy;
  game.Press(game.Hud().PauseButton);
  game.Press(Pause()->QuitButton.get());
  game.Advance(0.5);
  EXPECT_EQ(probe()->results, std::vector<int>{2});
  EXPECT_FALSE(Ui().IsActive(UIType::PAUSE));
  EXPECT_FALSE(Ui().IsActive(UIType::GAMEOVER));
  EXPECT_TRUE(Ui().IsActive(UIType::MAIN));
  EXPECT_FALSE(game.Manager().Mode_2->activeSelf());
  EXPECT_EQ(Save().CurLevelID, 21);
  EXPECT_EQ(Save().CurRoyalRushLevel, 0);
  EXPECT_EQ(Save().CurrentEnergy, hearts);  // the heart of the quit level is not given back
  const SaveData after = Relaunched();
  EXPECT_EQ(after.CurLevelID, 21);
  EXPECT_EQ(after.CurRoyalRushLevel, 0);
}

TEST_F(PauseTest, NoPauseOverADecidedLevel) {
  Start(3);
  game.Hud().InitializeTimer(1);
  game.Advance(1.5);
  ASSERT_TRUE(Ui().IsActive(UIType::GAMEOVER));
  CloseHouseAd();
  engine::Input::PressKey(engine::Input::Key::Escape);
  game.Frame();
  engine::Input::ReleaseKey(engine::Input::Key::Escape);
  game.Advance(0.3);
  EXPECT_FALSE(Ui().IsActive(UIType::PAUSE));
  level_flow::PauseForFocusLoss();
  EXPECT_FALSE(Ui().IsActive(UIType::PAUSE));
  // Resuming a pause that was open when the level was decided lets nothing be picked.
  Ui().ShowPanel(UIType::PAUSE, false);
  game.Press(Pause()->ResumeButton.get());
  EXPECT_FALSE(game.TapsAllowed());
  EXPECT_FALSE(game.Manager().CanUseSkill);
}

}  // namespace
