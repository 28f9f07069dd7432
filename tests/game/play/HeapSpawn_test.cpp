// The heap's spawning as a player meets it: staging, the drop, level 1's tutorial, level 5's
// guide, and a kind without a template.
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "game/data/JsonList.h"
#include "game/data/StoredKeys.h"
#include "tests/game/play/HeapGame.h"

namespace {

int Pickable(const std::vector<Emoji*>& objects) {
  int n = 0;
  for (const Emoji* o : objects) n += o->gameObject().CompareTag(Emoji::kPickableTag) ? 1 : 0;
  return n;
}

}  // namespace

// A full staging box no longer searches for ever: every object still gets a spot.
TEST_F(HeapGame, AFullStagingBoxStillPlacesEveryObject) {
  Start(2);
  const int kind = Controller().idList.front();
  EXPECT_EQ(Spawner().FixCreate(kind, 300), 300);
}

// Staged objects wait, kinematic, until their batch; dropped ones are dynamic.
TEST_F(HeapGame, StagedObjectsWaitForTheirBatchAndDropDynamic) {
  Start(30);
  game.Advance(1.6);  // the first batches are down
  std::vector<std::pair<Emoji*, glm::vec3>> staged;
  int dropped = 0;
  for (Emoji* o : Spawner().ObjCreateIndex) {
    if (o->transform().parent() == Spawner().CreatePlace) {
      EXPECT_TRUE(o->Body()->isKinematic());
      staged.emplace_back(o, o->transform().position());
    } else {
      ++dropped;
      EXPECT_FALSE(o->Body()->isKinematic());
    }
  }
  ASSERT_GT(dropped, 0);
  ASSERT_FALSE(staged.empty());
  game.Frame();
  for (auto [o, at] : staged) {
    if (o->transform().parent() == Spawner().CreatePlace) {
      EXPECT_EQ(o->transform().position(), at);
    }
  }
}

// Level 1: three objects are free at the start, one more with each of the first two picks, all
// after the third; the level can be won.
TEST_F(HeapGame, LevelOnesTutorialFreesObjectsInStepWithThePicks) {
  Start(1);
  const std::vector<Emoji*> objects = Spawner().ObjCreateIndex;
  ASSERT_EQ(objects.size(), 9u);
  EXPECT_EQ(Pickable(objects), 3);
  EXPECT_TRUE(game.TapsAllowed());
  for (int pick = 1; pick <= 3; ++pick) {
    Emoji* o = game.BestHeapPick();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(game.Tap(o));
    game.Advance(0.3);
    EXPECT_EQ(Pickable(objects), pick < 3 ? 3 + pick : 9) << "after pick " << pick;
  }
  EXPECT_TRUE(PlayUntil([&] { return Ended(); }));
  game.Advance(1.5);
  EXPECT_EQ(probe->overGame, std::vector<int>{1});
}

// Level 5's first play: one object of the first filler kind is in the tray when the guide opens.
TEST_F(HeapGame, LevelFivesGuideOpensWithOneObjectInTheTray) {
  engine::Prefs::DeleteKey(keys::LevelGuide(5));
  StartAndDrop(5, true);
  EXPECT_FALSE(game.TapsAllowed());
  ASSERT_FALSE(Controller().OtheridList.empty());
  EXPECT_EQ(game.HeapTrayKinds(), std::vector<int>{Controller().OtheridList.front()});
}

// A kind without a template is left out and taken off the counts: the level stays winnable.
TEST_F(HeapGame, AKindWithoutATemplateIsLeftOutAndTheLevelStaysWinnable) {
  Start(2);
  LevelData& record = *game.Manager().jsonList->JsongLevelDataDic[JsonList::LevelKey(13)];
  record.TarModel = {"424242"};
  engine::Prefs::DeleteKey(keys::LevelIdData(13));
  StartAndDrop(13);
  EXPECT_EQ(Left(424242), 0);
  EXPECT_TRUE(PlayUntil([&] { return Ended(); }));
  game.Advance(1.5);
  EXPECT_EQ(probe->overGame, std::vector<int>{1});
}
