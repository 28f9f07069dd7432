// The HUD's first-level tutorial and booster guide, as a new player meets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasPosition.h"
#include "engine/ui/RectTransform.h"
#include "game/play/GameManager.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/screens/level/GameSceneUI.h"
#include "headless/GameHarness.h"

namespace {

engine::ui::RectTransform& Rect(engine::GameObject* node) { return *node->GetComponent<engine::ui::RectTransform>(); }

// Where the tutorial's hand would stand for an object: its canvas point on the HUD's canvas.
glm::vec2 CanvasPoint(GameHarness& game, const Emoji_Model_2& o) {
  engine::Transform* canvas = game.Manager().Mode_2->transform().Find("Canvas");
  return engine::ui::WorldToUGUIPosition(*canvas->gameObject().GetComponent<engine::ui::RectTransform>(),
                                         *engine::Camera::main(), o.transform().position());
}

TEST(GameSceneUITutorial, LevelOneLeadsThroughThreeTapsThenFreesTheBoard) {
  GameHarness game;
  ASSERT_TRUE(game.StartLevel(1));
  game.Advance(1.2);  // the spotlight has closed in on the first objects
  GameSceneUI& hud = game.Hud();
  ASSERT_TRUE(hud.turObj->activeSelf());
  EXPECT_TRUE(hud.turTip->activeSelf());
  EXPECT_TRUE(hud.turmask->activeSelf());
  const std::vector<Emoji_Model_2*> order = game.Manager().createEmoji->ObjCreateIndex_Model2;
  ASSERT_GE(order.size(), 4u);
  for (std::size_t step = 0; step < 3; ++step) {
    SCOPED_TRACE(fmt::format("tap {}", step + 1));
    // One object at a time can be tapped, and the hand points at it.
    const std::vector<Emoji_Model_2*> tappable = game.Tappable();
    ASSERT_EQ(tappable.size(), 1u);
    EXPECT_EQ(tappable[0], order[step]);
    EXPECT_TRUE(hud.turclick->activeSelf());
    EXPECT_NEAR(Rect(hud.turclick).anchoredPosition.x, CanvasPoint(game, *order[step]).x, 1.0f);
    ASSERT_TRUE(game.Tap(tappable[0]));
    game.Advance(0.8);
    // The first tap lifts the tip and opens the spotlight wide.
    EXPECT_FALSE(hud.turTip->activeSelf());
    EXPECT_FALSE(hud.turmask->activeSelf());
  }
  EXPECT_FALSE(hud.turclick->activeSelf());
  EXPECT_GT(game.Tappable().size(), 1u);  // every object is free now
}

TEST(GameSceneUIGuide, AGuideLevelWaitsForItsBoosterButton) {
  struct Case {
    int level;
    const char* slot;
    bool clockAfter;  // level 9's guided booster starts the clock by itself
  };
  for (const Case& c : {Case{4, "skill_1", true}, Case{9, "skill_4", false}}) {
    SCOPED_TRACE(fmt::format("level {}", c.level));
    GameHarness game;
    ASSERT_TRUE(game.StartLevel(c.level, /*skipGuide=*/false));
    game.Frame();
    GameSceneUI& hud = game.Hud();
    ASSERT_TRUE(hud.GuideObj->activeSelf());
    engine::Transform* slot = hud.GuideObj->transform().parent()->Find(c.slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Rect(hud.GuideObj).anchoredPosition, Rect(&slot->gameObject()).anchoredPosition);
    EXPECT_FALSE(hud.CountdownRunning());
    EXPECT_FALSE(game.TapsAllowed());
    auto* button = hud.GuideObj->transform().Find("btn/icon")->gameObject().GetComponent<engine::ui::Button>();
    EXPECT_FALSE(button->interactable);  // while the button grows into place
    game.Advance(1.2);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(hud.GuideObj->transform().Find("clicktip")->gameObject().activeSelf());
    const std::string clock = game.ClockText();
    game.Advance(2.0);
    EXPECT_EQ(game.ClockText(), clock);  // the clock waits for the guide

    game.Press(button);
    EXPECT_FALSE(hud.GuideObj->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt(fmt::format("LevelGuide_{}", c.level), 0), 1);
    EXPECT_TRUE(game.TapsAllowed());
    EXPECT_EQ(hud.CountdownRunning(), c.clockAfter);
  }
}

}  // namespace
