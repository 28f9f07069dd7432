// The level clock of the Mode 2 HUD, as the player reads it.
#include "tests/game/play2/Play2Game.h"

namespace {

TEST_F(Play2Game, TheClockShowsWholeMinutesAndSeconds) {
  Start(12);
  const std::vector<std::pair<int, std::string>> cases = {
      {75, "01:15"}, {3600, "60:00"}, {59, "00:59"}, {600, "10:00"}};
  for (const auto& [seconds, text] : cases) {
    game.Hud().InitializeTimer(seconds);
    EXPECT_EQ(game.ClockText(), text) << seconds;
  }
  // It counts down once a second of game time.
  game.Hud().InitializeTimer(75);
  game.Advance(3.0);
  EXPECT_EQ(game.ClockText(), "01:12");
}

TEST_F(Play2Game, TheLevelStartsItsClockFromTheRecord) {
  Start(12);
  const int time =
      game.Manager().jsonList->JsongLevelData_Model_2_Dic.Find(JsonList::Model2LevelKey(12))->get()->LevelTime;
  EXPECT_EQ(game.Hud().Seconds(), time);
  EXPECT_TRUE(game.Hud().CountdownRunning());
  // Only the HUD of the active mode answers the start: the Mode 1 HUD's clock never moved.
  EXPECT_FALSE(game.Manager().gameSceneUI->CountdownRunning());
  EXPECT_EQ(game.Manager().gameSceneUI->Seconds(), 0);
}

// No seconds left loses at once: "00:00", the level end with 0, taps closed, no wait.
TEST_F(Play2Game, ZeroSecondsLoseAtOnce) {
  Start(12);
  game.Hud().InitializeTimer(0);
  EXPECT_EQ(game.ClockText(), "00:00");
  EXPECT_EQ(probe->overGame, (std::vector<int>{0}));
  EXPECT_FALSE(game.TapsAllowed());
  EXPECT_TRUE(game.Manager().LevelDecided());
  game.Advance(3.0);
  EXPECT_EQ(probe->overGame, (std::vector<int>{0}));  // once, and no revive offer follows
}

// The clock running out ends the level once; taps stop with it.
TEST_F(Play2Game, TheClockRunningOutLosesTheLevel) {
  Start(12);
  game.Hud().InitializeTimer(2);
  game.Advance(1.5);
  EXPECT_EQ(game.ClockText(), "00:01");
  EXPECT_TRUE(probe->overGame.empty());
  game.Advance(1.0);
  EXPECT_EQ(game.ClockText(), "00:00");
  EXPECT_EQ(probe->overGame, (std::vector<int>{0}));
  EXPECT_FALSE(game.TapsAllowed());
  const std::vector<Emoji_Model_2*> left = game.Tappable();
  ASSERT_FALSE(left.empty());
  EXPECT_FALSE(game.Tap(left.front()));
}

// Stopped at 00:42 (as a pause or a full tray stops it) well into a second, the clock resumes
// from 42 whole seconds: the next tick comes a full second after the resume.
TEST_F(Play2Game, AResumedClockStartsFromWholeSeconds) {
  Start(12);
  GameSceneUI& hud = game.Hud();
  hud.InitializeTimer(43);
  game.Advance(1.0);
  game.Advance(0.6);
  EXPECT_EQ(game.ClockText(), "00:42");
  hud.RememberPauseTime();
  hud.StopCountdown();
  game.Advance(5.0);
  EXPECT_EQ(game.ClockText(), "00:42");

  hud.InitializeTimer(hud.PauseTime());
  game.Advance(0.9);
  EXPECT_EQ(game.ClockText(), "00:42");
  game.Advance(0.15);
  EXPECT_EQ(game.ClockText(), "00:41");
}

}  // namespace
