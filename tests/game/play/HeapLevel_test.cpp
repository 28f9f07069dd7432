// A heap level as a player meets it: the drop, picking through the pointer, the tray, the win.
#include "tests/game/play/HeapGame.h"

TEST_F(HeapGame, ALevelDropsItsHeapAndIsWonByPicking) {
  StartAndDrop(2);
  const auto heap = game.InHeap();
  int expected = 0;
  for (int n : Controller().NumList) expected += n;
  EXPECT_GE(static_cast<int>(heap.size()), expected);
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_FALSE(game.HeapTappable().empty());
  EXPECT_TRUE(PlayUntil([&] { return Ended(); }));
  game.Advance(1.5);
  ASSERT_FALSE(probe->overGame.empty());
  EXPECT_EQ(probe->overGame.front(), 1);
}
