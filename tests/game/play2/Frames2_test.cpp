// Frames falling and coming back in a played level: the pick that empties a frame lets the
// frames above fall, and its undo lifts them back.
#include "tests/game/play2/Play2Game.h"

namespace {

std::vector<int> LayersOf(const std::vector<KuangAtt*>& frames) {
  std::vector<int> out;
  for (const KuangAtt* f : frames) out.push_back(f->CurLayer);
  return out;
}

TEST_F(Play2Game, TheUndoOfAnEmptyingPickLiftsTheFramesBack) {
  // Play on until a pick empties a frame and frames fall.
  std::vector<KuangAtt*> frames;
  std::vector<int> before, fallen;
  Emoji_Model_2* pick = nullptr;
  for (int level = 11; level < 20 && fallen == before; ++level) {
    Start(level);
    frames = game.Controller().kuangAtts;
    for (int taps = 0; taps < 30 && fallen == before && !game.Manager().LevelDecided(); ++taps) {
      pick = nullptr;
      const std::vector<int> tray = game.TrayKinds();
      for (Emoji_Model_2* o : game.Tappable())  // emptying its frame, and no merge (undo-able)
        if (o->kuangAtt->CurRemainUnitNum == 1 && std::count(tray.begin(), tray.end(), o->emojiID) < 2) pick = o;
      if (!pick) pick = BestPick();
      if (!pick) break;
      before = LayersOf(frames);
      ASSERT_TRUE(game.Tap(pick));
      game.Advance(0.3);
      fallen = LayersOf(frames);
    }
  }
  ASSERT_NE(fallen, before) << "no pick made frames fall";
  KuangAtt* emptied = pick->kuangAtt;
  EXPECT_FALSE(emptied->gameObject().activeSelf());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_LE(fallen[i], before[i]);
    EXPECT_NEAR(frames[i]->transform().localPosition().y,
                KuangAtt::kLayerHeight * static_cast<float>(fallen[i] - frames[i]->Layer_0), 1e-3f);
  }

  game.Tray().Skill_Back();
  game.Advance(0.3);
  EXPECT_TRUE(emptied->gameObject().activeSelf());
  EXPECT_EQ(LayersOf(frames), before);
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_NEAR(frames[i]->transform().localPosition().y,
                KuangAtt::kLayerHeight * static_cast<float>(before[i] - frames[i]->Layer_0), 1e-3f);
  EXPECT_TRUE(pick->IsCanClick);
}

// Undoing a pick whose frame still holds objects moves no frame, even after frames fell.
TEST_F(Play2Game, TheUndoOfAPickFromAHeldFrameMovesNothing) {
  Start(12);
  Emoji_Model_2* pick = nullptr;
  for (Emoji_Model_2* o : game.Tappable())
    if (o->kuangAtt->CurRemainUnitNum > 1) pick = o;
  ASSERT_NE(pick, nullptr);
  ASSERT_TRUE(game.Tap(pick));
  game.Advance(0.3);
  const std::vector<int> layers = LayersOf(game.Controller().kuangAtts);
  game.Tray().Skill_Back();
  game.Advance(0.3);
  EXPECT_EQ(LayersOf(game.Controller().kuangAtts), layers);
  EXPECT_TRUE(pick->IsCanClick);
}

}  // namespace
