// The home's way into the heap and back: the Heap button opens the shared start dialog, its play
// button starts the heap level at the current level, and the level end leads home with the heap
// cleared; the big button still starts the stacked frames.
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/Emoji.h"
#include "game/play/GamePlayController.h"
#include "game/screens/level/GameOverPanel.h"
#include "tests/game/screens/home/HomeGame.h"

TEST_F(HomeGame, TheHeapButtonStartsTheHeapLevelAndTheLevelEndLeadsHome) {
  ArriveHome();
  ShowHomeAt(3);
  game.Press(Home().HeapButton.get());
  ASSERT_TRUE(Home().StartPanelOpen());
  EXPECT_EQ(Home().StartMode(), 1);
  game.Press(Home().StartPanelPlayButton.get());
  game.Advance(0.5);  // the home slides away
  GameManager& gm = game.Manager();
  EXPECT_EQ(gm.PlayMode, 1);
  EXPECT_TRUE(gm.Mode_1->activeInHierarchy());
  EXPECT_FALSE(gm.Mode_2->activeInHierarchy());
  EXPECT_FALSE(Ui().IsActive(UIType::MAIN));
  EXPECT_FALSE(gm.createEmoji_Model_1->ObjCreateIndex.empty());

  game.Advance(3.5);  // the drop
  for (int i = 0; i < 200 && !Ui().IsActive(UIType::GAMEOVER); ++i) {
    if (Emoji* o = game.BestHeapPick()) game.Tap(o);
    game.Advance(0.3);
  }
  ASSERT_TRUE(Ui().IsActive(UIType::GAMEOVER));
  Ui().GetPanel<GameOverPanel>(UIType::GAMEOVER)->ContinueBtn();
  game.Advance(0.5);
  EXPECT_TRUE(Ui().IsActive(UIType::MAIN));
  EXPECT_FALSE(gm.Mode_1->activeSelf());
  EXPECT_TRUE(game.InHeap().empty());

  CloseHouseAd();
  OpenDialog();
  EXPECT_EQ(Home().StartMode(), 2);
  game.Press(Home().StartPanelPlayButton.get());
  EXPECT_EQ(gm.PlayMode, 2);
  EXPECT_TRUE(gm.Mode_2->activeInHierarchy());
  EXPECT_FALSE(gm.Mode_1->activeInHierarchy());
}
