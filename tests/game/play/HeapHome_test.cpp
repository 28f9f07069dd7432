// The home's way into the heap and back: the Heap button opens the shared start dialog, its play
// button starts the heap level at the current level, and the level end leads home with the heap
// cleared; the big button still starts the stacked frames. The heap's own play button starts the
// level when the heap is on screen without one.
#include "engine/ui/Button.h"
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/Emoji.h"
#include "game/play/GamePlayController.h"
#include "game/play/Store.h"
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
  EXPECT_FALSE(game.HeapHud().PlaygAME->activeInHierarchy()) << "no play button over a running level";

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

TEST_F(HomeGame, TheHeapsPlayButtonStartsTheLevelWhenTheHeapIsShownWithoutOne) {
  ArriveHome();
  ShowHomeAt(6);
  // Nothing in today's flow shows the heap without starting its level; a screen that did would
  // leave it like this.
  Ui().HidePanel(UIType::MAIN, false);
  GameManager& gm = game.Manager();
  gm.Mode_1->SetActive(true);
  game.Frame();
  engine::GameObject* play = game.HeapHud().PlaygAME;
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(play->activeInHierarchy());
  EXPECT_TRUE(game.InHeap().empty());
  const int hearts = Save().CurrentEnergy;

  game.Press(play->GetComponent<engine::ui::Button>());
  EXPECT_FALSE(play->activeSelf());
  EXPECT_EQ(gm.PlayMode, 1);
  EXPECT_FALSE(gm.Mode_2->activeInHierarchy());
  EXPECT_EQ(Save().CurrentEnergy, hearts - 1);
  EXPECT_EQ(game.HeapHud().CurLevelTxt->text, "Level 6");

  for (int i = 0; i < 100 && !game.TapsAllowed(); ++i) game.Advance(0.1);  // the drop
  ASSERT_TRUE(game.TapsAllowed());
  EXPECT_FALSE(game.InHeap().empty());
  Emoji* pick = game.BestHeapPick();
  ASSERT_NE(pick, nullptr);
  ASSERT_TRUE(game.Tap(pick));
  game.Advance(0.5);
  EXPECT_EQ(game.HeapTrayKinds(), std::vector<int>{pick->emojiID});
}
