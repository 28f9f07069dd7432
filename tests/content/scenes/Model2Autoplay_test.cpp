// The developer's bot taps through the pointer like a player: objects leave the frames for the
// tray, and kinds already waiting there come first.
#include <gtest/gtest.h>

#include "content/scenes/Model2Autoplay.h"
#include "engine/core/GameObject.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "headless/GameHarness.h"

TEST(Model2Autoplay, TapsObjectsIntoTheTrayAndMergesWhatItCan) {
  GameHarness game;
  ASSERT_TRUE(game.StartLevel(3));
  const std::size_t before = game.InFrames().size();
  auto* bot =
      engine::GameObject::Create("Model2Autoplay", &game.Manager().Mode_2->transform())->AddComponent<Model2Autoplay>();
  game.Advance(bot->startDelay + 6.0 * bot->interval);
  const std::size_t picked = before - game.InFrames().size();
  EXPECT_GE(picked, 5u);  // one tap per interval, through the touch handler
  EXPECT_EQ(game.Controller().ControllerOfStep, static_cast<int>(picked));
  EXPECT_LT(game.TrayKinds().size(), picked);  // preferring waiting kinds, it has merged
}
