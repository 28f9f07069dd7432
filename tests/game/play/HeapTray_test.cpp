// The heap mode's tray and boosters as a player meets them: merges, one decision per level, the
// full tray's revive, undo in flight, the lightning, refusals, the freeze on this mode's clock,
// and leaving a level.
#include "engine/physics/RigidBody.h"
#include "game/core/UIManager.h"
#include "game/play/SkillHandler_Model_1.h"
#include "game/screens/level/LevelFlow.h"
#include "game/screens/level/RevivePanel.h"
#include "tests/game/play/HeapGame.h"

// Three of a kind merge: the tray loses them and they are back in the pool soon after.
TEST_F(HeapGame, ThreeOfAKindMergeAndLeave) {
  StartAndDrop(10);
  std::map<int, int> held;
  Emoji* third = nullptr;
  ASSERT_TRUE(PlayUntil([&] {
    held.clear();
    for (int k : game.HeapTrayKinds()) ++held[k];
    for (const auto& [kind, n] : held)
      if (n == 2 && (third = TappableOf(kind))) return true;
    return false;
  }));
  const int kind = third->emojiID;
  std::vector<Emoji*> three;
  for (Emoji* o : game.HeapTray().EemojiList)
    if (o->emojiID == kind) three.push_back(o);
  three.push_back(third);
  ASSERT_TRUE(game.Tap(third));
  for (int k : game.HeapTrayKinds()) EXPECT_NE(k, kind);
  game.Advance(1.0);
  for (Emoji* o : three) EXPECT_FALSE(o->gameObject().activeSelf());
}

// The win is the level's one decision: a clock asked to run out meanwhile changes nothing.
TEST_F(HeapGame, TheWinIsDecidedOnceEvenIfTheClockRunsOutMeanwhile) {
  StartAndDrop(3);
  ASSERT_TRUE(PlayUntil([&] { return game.Manager().LevelDecided(); }));
  ASSERT_TRUE(Controller().allZeros);
  game.HeapHud().InitializeTimer(1);
  game.Advance(2.5);
  EXPECT_EQ(probe->overGame, std::vector<int>{1});
}

// A full tray offers a revive (no level end yet); its revive takes objects back and play goes on.
TEST_F(HeapGame, AFullTrayOffersAReviveThatTakesObjectsBack) {
  StartAndDrop(30);
  ASSERT_TRUE(TapDistinct(7));
  EXPECT_TRUE(game.Manager().LevelDecided());
  game.Advance(1.2);
  EXPECT_TRUE(probe->overGame.empty());
  ASSERT_TRUE(UIManager::Instance().IsActive(UIType::REVIVE));
  UIManager::Instance().GetPanel<RevivePanel>(UIType::REVIVE)->Revive();
  EXPECT_EQ(game.HeapTrayKinds().size(), 7u - RevivePanel::kUndos);
  EXPECT_FALSE(game.Manager().LevelDecided());
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_TRUE(game.HeapHud().CountdownRunning());
  game.Advance(1.0);
  EXPECT_TRUE(probe->overGame.empty());
}

// Declining the revive loses the level, once.
TEST_F(HeapGame, DecliningTheReviveLosesTheLevel) {
  StartAndDrop(30);
  ASSERT_TRUE(TapDistinct(7));
  game.Advance(1.2);
  ASSERT_TRUE(UIManager::Instance().IsActive(UIType::REVIVE));
  UIManager::Instance().GetPanel<RevivePanel>(UIType::REVIVE)->Revive_ClossBtn();
  game.Advance(1.0);
  EXPECT_EQ(probe->overGame, std::vector<int>{0});
  EXPECT_TRUE(UIManager::Instance().IsActive(UIType::GAMEOVER));
}

// Undo right after a pick, while the object still flies to the tray: it goes back to where it
// was picked, lands and is pickable again; its kind counts one more.
TEST_F(HeapGame, AnUndoInFlightSendsTheObjectBackToTheHeap) {
  StartAndDrop(10);
  Emoji* o = TappableNotOf({1001, 2001, 2002, 2003});  // items never stay in the tray
  ASSERT_NE(o, nullptr);
  const int before = Left(o->emojiID);
  ASSERT_TRUE(game.Tap(o));
  EventManager<Skill>::PostNotification(Skill::Skill_Back, nullptr);
  EXPECT_TRUE(game.HeapTrayKinds().empty());
  EXPECT_FALSE(o->IsCanClick) << "not pickable on its way back";
  EXPECT_EQ(Left(o->emojiID), before);
  game.Advance(0.5);
  EXPECT_LT(glm::distance(o->transform().localPosition(), o->AfterClickPos), 0.6f);
  EXPECT_TRUE(o->IsCanClick);
  EXPECT_TRUE(o->InHeap());
  EXPECT_FALSE(o->Body()->isKinematic());
}

// The lightning takes three objects of a filler kind, from the heap or the tray; they are gone
// at once and the kind counts three fewer.
TEST_F(HeapGame, TheLightningStrikesThreeFillerObjects) {
  StartAndDrop(30);
  const std::size_t heapBefore = game.InHeap().size();
  const std::vector<int> before = Controller().OtherCurNum;
  ASSERT_TRUE(game.HeapTray().Skill_Light());
  const std::vector<int>& after = Controller().OtherCurNum;
  int struckKind = -1;
  for (std::size_t j = 0; j < before.size(); ++j) {
    if (after[j] == before[j]) continue;
    EXPECT_EQ(after[j], before[j] - 3);
    EXPECT_EQ(struckKind, -1) << "one kind only";
    struckKind = Controller().OtheridList[j];
  }
  ASSERT_NE(struckKind, -1);
  int struck = 0;
  for (const Emoji* o : Controller().NumEmojiDic.at(struckKind)) {
    if (o->EmojiState != -2) continue;
    ++struck;
    EXPECT_FALSE(o->IsCanClick || o->gameObject().activeSelf());
  }
  EXPECT_EQ(struck, 3);
  EXPECT_EQ(game.InHeap().size(), heapBefore - 3);
  // Three strikes show, and are back in the pool a second later.
  const auto shown = [&] {
    int n = 0;
    for (const engine::Transform* t : game.HeapTray().Skill_LightPar->children()) n += t->gameObject().activeSelf();
    return n;
  };
  EXPECT_EQ(shown(), 3);
  game.Advance(1.2);
  EXPECT_EQ(shown(), 0);
}

// A lightning with no filler kind to strike is refused and costs nothing, as in the other mode.
TEST_F(HeapGame, ALightningWithNothingToStrikeCostsNothing) {
  Start(1);  // no filler kinds at all
  ASSERT_LT(game.HeapTray().Skill_LightGetEmojiID(), 0);
  Button(ItemID::Lightning).unlockLevel = 1;
  Give(ItemID::Lightning, 2);
  Press(ItemID::Lightning);
  EXPECT_EQ(Stock(ItemID::Lightning), 2);
}

// The freeze holds this mode's clock for 15 seconds, then the countdown goes on.
TEST_F(HeapGame, TheFreezeHoldsTheHeapClock) {
  StartAndDrop(12);
  Button(ItemID::Freeze).unlockLevel = 1;
  Give(ItemID::Freeze, 1);
  const int before = game.HeapHud().Seconds();
  Press(ItemID::Freeze);
  EXPECT_EQ(Stock(ItemID::Freeze), 0);
  EXPECT_TRUE(game.Manager().skillHandler_Model_1->FreezeRunning());
  game.Advance(10.0);
  EXPECT_EQ(game.HeapHud().Seconds(), before);
  game.Advance(8.0);
  EXPECT_LT(game.HeapHud().Seconds(), before);
  EXPECT_TRUE(game.HeapHud().CountdownRunning());
}

// A retry drops a fresh heap: the old objects are back in the pool, and picks count the new level.
TEST_F(HeapGame, LeavingALevelClearsItsHeap) {
  StartAndDrop(10);
  const std::vector<Emoji*> old = game.InHeap();
  ASSERT_FALSE(old.empty());
  StartAndDrop(10);
  // Only the new level's objects lie in the heap (the pool may hand the old ones out again).
  EXPECT_EQ(game.InHeap().size(), Spawner().ObjCreateIndex.size());
  level_flow::GoHome();
  game.Frame();
  EXPECT_FALSE(game.Manager().Mode_1->activeSelf());
  EXPECT_TRUE(game.InHeap().empty());
}

// The fan throws the heap upward and leaves the tray alone; thrown objects come back into the box.
TEST_F(HeapGame, TheFanThrowsTheHeapAndLeavesTheTray) {
  StartAndDrop(12);
  ASSERT_TRUE(TapDistinct(2));
  game.Advance(0.5);
  std::vector<glm::vec3> trayAt;
  for (const Emoji* o : game.HeapTray().EemojiList) trayAt.push_back(o->transform().position());
  EventManager<Skill>::PostNotification(Skill::DaFengChe, nullptr);
  int rising = 0;
  for (const Emoji* o : game.InHeap()) rising += o->Body()->velocity().y > 10.0f ? 1 : 0;
  EXPECT_EQ(rising, static_cast<int>(game.InHeap().size()));
  game.Advance(0.2);
  for (std::size_t i = 0; i < trayAt.size(); ++i)
    EXPECT_NEAR(game.HeapTray().EemojiList[i]->transform().position().x, trayAt[i].x, 1e-3f);
  game.Advance(4.0);
  for (const Emoji* o : game.InHeap()) {
    const glm::vec3 p = o->transform().localPosition();
    EXPECT_TRUE(p.y > -1.0f && std::abs(p.x) < 10.0f) << "kind " << o->emojiID << " out of the box";
  }
}
