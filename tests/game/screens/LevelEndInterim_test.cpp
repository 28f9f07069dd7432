// Playing on without the level-end screens: a decided level is told in a toast, then the next
// level (after a win) or the same one (after a loss) starts by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/scenes/LevelEndInterim.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/core/TipPanel.h"
#include "game/core/UIManager.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameSceneUI.h"
#include "support/GameHarness.h"

namespace {

class LevelEndInterimTest : public ::testing::Test {
 protected:
  // Starts `level` with the interim in the scene, as the game has it (the harness takes it out
  // for tests that decide themselves what follows a level).
  void Start(int level) {
    ASSERT_TRUE(game_.StartLevel(level));
    engine::Transform& mode2 = game_.Manager().Mode_2->transform();
    if (!mode2.Find("LevelEndInterim"))
      engine::GameObject::Create("LevelEndInterim", &mode2)->AddComponent<LevelEndInterim>();
    game_.Advance(0.5);
  }

  std::string Toast() const {
    const UIManager& ui = UIManager::Instance();
    const auto* tip = ui.GetPanel<TipPanel>(UIType::TIP);
    return tip && ui.IsActive(UIType::TIP) && tip->tipText ? tip->tipText->text : std::string();
  }

  // Taps until the level is decided. `merge` prefers the kinds waiting in the tray (a player
  // playing well); otherwise every tap brings a kind the tray lacks, as long as there is one.
  void PlayUntilDecided(bool merge) {
    for (int taps = 0; taps < 300 && !game_.Manager().LevelDecided(); ++taps) {
      std::map<int, int> inTray;
      for (int kind : game_.TrayKinds()) ++inTray[kind];
      const auto objects = game_.Tappable();
      if (objects.empty()) {
        game_.Advance(0.2);
        continue;
      }
      auto score = [&](const Emoji_Model_2* o) {
        const int n = inTray.count(o->emojiID) ? inTray[o->emojiID] : 0;
        return merge ? n : (n == 0 ? 2 : n == 1 ? 1 : 0);
      };
      game_.Tap(*std::max_element(objects.begin(), objects.end(),
                                  [&](auto* a, auto* b) { return score(a) < score(b); }));
      game_.Advance(0.3);
    }
    ASSERT_TRUE(game_.Manager().LevelDecided());
  }

  GameHarness game_;
};

TEST_F(LevelEndInterimTest, AWinSaysSoAndStartsTheNextLevel) {
  Start(2);
  PlayUntilDecided(true);
  game_.Advance(Store_Model_2::kWinDelay + 0.2);
  EXPECT_EQ(Toast(), "Level 2 cleared!\nOn to level 3");
  game_.Advance(3.0);
  EXPECT_EQ(SaveData::Instance().CurLevelID, 3);
  EXPECT_EQ(engine::Prefs::GetInt("CurLevelID", 0), 3);  // stored: a restart goes on at level 3
  EXPECT_FALSE(game_.Manager().LevelDecided());
  EXPECT_TRUE(game_.TapsAllowed());
  EXPECT_TRUE(game_.TrayKinds().empty());
  EXPECT_EQ(game_.ProgressText().substr(0, 2), "0/");
}

TEST_F(LevelEndInterimTest, ALossSaysWhyAndStartsTheSameLevelAgain) {
  struct Case {
    const char* name;
    bool byClock;
    const char* toast;
  };
  for (const Case& c : {Case{"clock", true, "Time is up!\nTry again"}, Case{"full tray", false, "The tray is full!\nTry again"}}) {
    SCOPED_TRACE(c.name);
    Start(10);
    const std::string fullClock = game_.ClockText();
    if (c.byClock) {
      game_.Hud().InitializeTimer(1);
      game_.Advance(1.2);
    } else {
      PlayUntilDecided(false);
      ASSERT_EQ(static_cast<int>(game_.TrayKinds().size()), game_.Tray().Capacity());
      game_.Advance(Store_Model_2::kReviveDelay + 0.5);  // the moment the revive offer would open
    }
    EXPECT_EQ(Toast(), c.toast);
    game_.Advance(LevelEndInterim::kRestartDelay + 0.1);
    EXPECT_EQ(SaveData::Instance().CurLevelID, 10);
    EXPECT_FALSE(game_.Manager().LevelDecided());
    EXPECT_TRUE(game_.TrayKinds().empty());
    EXPECT_TRUE(game_.TapsAllowed());
    EXPECT_EQ(game_.ClockText(), fullClock);  // the level's own time, running again
    EXPECT_TRUE(game_.Hud().CountdownRunning());
  }
}

// No pause panel yet: the pause button and the back key leave the clock running and say so.
TEST_F(LevelEndInterimTest, APauseWithoutItsPanelLetsTheClockRunOn) {
  Start(10);
  struct Case {
    const char* name;
    std::function<void()> pause;
  };
  const std::vector<Case> cases = {
      {"pause button", [this] { game_.Press(game_.Hud().PauseButton); }},
      {"back key",
       [this] {
         engine::Input::PressKey(engine::Input::Key::Escape);
         game_.Frame();
         engine::Input::ReleaseKey(engine::Input::Key::Escape);
         game_.Frame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game_.Advance(2.0);
    const int before = game_.Hud().totalSeconds;
    c.pause();
    EXPECT_EQ(Toast(), "Pausing is not available yet");
    EXPECT_TRUE(game_.Hud().CountdownRunning());
    game_.Advance(3.0);
    EXPECT_EQ(game_.Hud().totalSeconds, before - 3);
    EXPECT_TRUE(game_.TapsAllowed());
  }
}

}  // namespace
