// Gold items as a player meets them: collected when picked, cracking while other objects are
// picked near the front of the stack, plain again after an undo.
#include "tests/game/play2/Play2Game.h"

namespace {

class Gold2 : public Play2Game {
 protected:
  // Starts levels from 8 on until one shows a gold item that `wanted` accepts.
  template <class Wanted>
  Emoji_Model_2* StartWithGold(Wanted wanted) {
    for (int level = 8; level < 40; ++level) {
      Start(level);
      for (Emoji_Model_2* o : game.InFrames())
        if (o->IsCollectItem && wanted(o)) return o;
    }
    return nullptr;
  }
  bool Tappable(const Emoji_Model_2* o) const {
    const auto t = game.Tappable();
    return std::find(t.begin(), t.end(), o) != t.end();
  }
  // A tappable plain object; with `stay`, one whose pick empties no frame (no frame moves).
  Emoji_Model_2* PlainPick(bool stay = false) const {
    for (Emoji_Model_2* o : game.Tappable())
      if (!o->IsCollectItem && (!stay || o->kuangAtt->CurRemainUnitNum > 1)) return o;
    return nullptr;
  }
  static bool CoatShown(const Emoji_Model_2* o) { return o->Gold() && o->Gold()->gameObject().activeSelf(); }
};

TEST_F(Gold2, PickingAGoldItemCollectsIt) {
  Emoji_Model_2* gold = StartWithGold([this](const Emoji_Model_2* o) { return Tappable(o); });
  ASSERT_NE(gold, nullptr) << "no gold item in view in levels 8-39";
  EXPECT_TRUE(CoatShown(gold));
  ASSERT_TRUE(game.Tap(gold));
  EXPECT_EQ(game.Manager().model_2_GameProData.CollectItem, 1);
  EXPECT_EQ(game.CollectText(), "1");
  EXPECT_FALSE(gold->IsCollectItem);
  EXPECT_FALSE(CoatShown(gold));

  // Undone, it goes back plain and the count stays.
  game.Advance(0.5);
  game.Tray().Skill_Back();
  game.Advance(0.5);
  EXPECT_TRUE(gold->IsCanClick);
  EXPECT_FALSE(gold->IsCollectItem);
  EXPECT_FALSE(CoatShown(gold));
  EXPECT_EQ(game.Manager().model_2_GameProData.CollectItem, 1);
}

// Four picks of other objects while the item stays on layers 0-3 crack the coat away; nothing
// is collected.
TEST_F(Gold2, FourOtherPicksCrackTheCoatOff) {
  Emoji_Model_2* gold = StartWithGold([](const Emoji_Model_2* o) { return o->FrameLayer() <= 3; });
  ASSERT_NE(gold, nullptr);
  for (int crack = 1; crack <= 4; ++crack) {
    Emoji_Model_2* other = PlainPick();
    ASSERT_NE(other, nullptr) << "crack " << crack;
    ASSERT_TRUE(game.Tap(other));
    game.Advance(0.3);
    EXPECT_EQ(gold->MeshGoldIndex, crack);
    EXPECT_EQ(gold->IsCollectItem, crack < 4) << "crack " << crack;
    EXPECT_EQ(CoatShown(gold), crack < 4) << "crack " << crack;
    if (game.Manager().LevelDecided()) break;
  }
  EXPECT_EQ(gold->MeshGoldIndex, 4);
  EXPECT_EQ(game.Manager().model_2_GameProData.CollectItem, 0);
}

// Deep in the stack (layer 4 and up) the coat does not crack.
TEST_F(Gold2, AGoldItemHighUpDoesNotCrack) {
  Emoji_Model_2* gold = StartWithGold([](const Emoji_Model_2* o) { return o->FrameLayer() >= 4; });
  ASSERT_NE(gold, nullptr);
  Emoji_Model_2* other = PlainPick(/*stay=*/true);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(game.Tap(other));
  game.Advance(0.3);
  ASSERT_GE(gold->FrameLayer(), 4);
  EXPECT_EQ(gold->MeshGoldIndex, 0);
  EXPECT_TRUE(gold->IsCollectItem);
}

}  // namespace
