// Building a stacked-frame level through the game: the layer draw's placement rules, objects
// only in units that exist, the guide's pick at level 5, and a level replayed after a restart.
#include <fmt/format.h>

#include "engine/prefs/Prefs.h"
#include "game/play2/KuangUnitAtt.h"
#include "support/LogCapture.h"
#include "tests/game/play2/Play2Game.h"

namespace {

// Every run of the upper kind's cells shares a cell with the kind below.
bool Overlaps(const JsonList& tables, int below, int above) {
  const KuangData* a = tables.JsongKuangDataDic.Find(below);
  const KuangData* b = tables.JsongKuangDataDic.Find(above);
  if (!a || !b) return false;
  for (const std::vector<int>& run : CreateEmoji::GetConsecutiveIndicesOfOnes(b->arraySeat)) {
    const bool shared =
        std::any_of(run.begin(), run.end(), [&](int c) { return a->arraySeat[static_cast<std::size_t>(c)] == 1; });
    if (!shared) return false;
  }
  return true;
}

// Many seeded draws of levels with every layer kind weighted: each kind rests on the one below
// it, kinds 2, 3, 4 never follow one another and 1 never follows 1, while the passes last (a
// draw that ran out of passes or tries says so in the log and is not judged).
TEST_F(Play2Game, LayerDrawsFollowThePlacementRules) {
  Start(2);
  std::vector<std::pair<int, int>> all;
  for (int kind = 1; kind <= 14; ++kind) all.emplace_back(kind, 10);
  const JsonList& tables = *game.Manager().jsonList;
  int judged = 0, pairs = 0;
  for (int level = 400; level < 460; ++level) {
    AddLevel(level, 20 + (level % 5) * 6, 5, all);
    LogCapture log(spdlog::level::info);
    Start(level);
    // Out of passes, or the shared try counter at its limit: the draw took what it had.
    if (log.Contains("layer draw: out of")) continue;
    ++judged;
    const std::vector<int>& layers = game.Manager().createEmoji->layers;
    ASSERT_FALSE(layers.empty());
    EXPECT_GE(layers.front(), 5) << "level " << level;
    for (std::size_t i = 1; i < layers.size(); ++i, ++pairs) {
      const int a = layers[i - 1], b = layers[i];
      SCOPED_TRACE(fmt::format("level {} layers {} and {}: {} on {}", level, i - 1, i, b, a));
      EXPECT_TRUE(Overlaps(tables, a, b));
      EXPECT_FALSE(a >= 2 && a <= 4 && b >= 2 && b <= 4);
      EXPECT_FALSE(a == 1 && b == 1);
    }
  }
  EXPECT_GE(judged, 20);
  EXPECT_GE(pairs, 60);
}

// More objects dealt than units drawn (Num 20 deals 21): creating stops at the last whole
// triple, the counts lose the triples that were not made (logged), every object has a unit of
// its own, and the level can still be cleared.
TEST_F(Play2Game, ObjectsNeverGoWhereThereAreNoUnits) {
  Start(2);
  LogCapture log(spdlog::level::info);
  AddLevel(301, 20, 4, {{11, 10}, {5, 10}, {6, 10}});
  Start(301);
  const GamePlayController& c = game.Controller();
  int units = 0;
  for (const KuangAtt* f : c.kuangAtts) units += static_cast<int>(f->UnitSize.size());
  const std::vector<Emoji_Model_2*> objects = game.InFrames();
  ASSERT_LE(static_cast<int>(objects.size()), units);
  ASSERT_LT(units, 21) << "the draw offered enough units; the case needs fewer";
  EXPECT_TRUE(log.Contains("not created"));
  EXPECT_EQ(Sum(c.SortCurNum), static_cast<int>(objects.size()));
  EXPECT_EQ(c.NumList, c.SortCurNum);
  for (int n : c.SortCurNum) EXPECT_EQ(n % 3, 0);
  std::set<const KuangUnitAtt*> used;
  for (const Emoji_Model_2* o : objects) {
    ASSERT_NE(o->kuangUnitAtt, nullptr);
    EXPECT_TRUE(used.insert(o->kuangUnitAtt).second) << "two objects in one unit";
    EXPECT_EQ(&o->transform().parent()->gameObject(), &o->kuangUnitAtt->Kuang_Unit_Transform->gameObject());
  }
  ASSERT_TRUE(PlayUntil([&] { return game.Manager().LevelDecided(); }));
  EXPECT_TRUE(c.allZeros) << "lost with " << game.TrayKinds().size() << " in the tray";
}

// At level 5 the guide picks an object on the player's behalf: the pick counter goes up first,
// as for a tap, so the pick has a step of its own; undoing it leaves the frames where they are.
TEST_F(Play2Game, TheGuidePickAtLevelFiveIsAStep) {
  Start(5, /*guide=*/true);
  GamePlayController& c = game.Controller();
  ASSERT_EQ(game.TrayKinds().size(), 1u);
  Emoji_Model_2* picked = game.Tray().EemojiList.front();
  EXPECT_EQ(c.ControllerOfStep, 1);
  EXPECT_EQ(picked->TotalStep, 1);
  EXPECT_FALSE(game.TapsAllowed());  // the guide holds the taps until its button is pressed
  game.Advance(0.5);
  const std::vector<int> layers = Layers();
  game.Tray().Skill_Back();
  game.Advance(0.5);
  EXPECT_TRUE(game.TrayKinds().empty());
  EXPECT_TRUE(picked->IsCanClick);
  EXPECT_EQ(Layers(), layers);
}

// A level played again after the game was quit and started anew has the same kinds, counts
// and layer kinds (a designed level and one drawn from the pool alike).
TEST_F(Play2Game, AReplayAfterARestartHasTheSameLevel) {
  for (const int level : {12, 150}) {
    SCOPED_TRACE(fmt::format("level {}", level));
    Start(level);
    const GamePlayController& c = game.Controller();
    const std::vector<int> kinds = c.idList, counts = c.NumList;
    const std::vector<int> layers = game.Manager().createEmoji->layers;
    const int objects = static_cast<int>(game.InFrames().size());
    ASSERT_FALSE(kinds.empty());
    ASSERT_TRUE(game.Tap(game.Tappable().front()));

    game.Restart(4242);
    Start(level);
    const GamePlayController& again = game.Controller();
    EXPECT_EQ(again.idList, kinds);
    EXPECT_EQ(again.NumList, counts);
    EXPECT_EQ(game.Manager().createEmoji->layers, layers);
    EXPECT_EQ(static_cast<int>(game.InFrames().size()), objects);
    EXPECT_TRUE(game.TrayKinds().empty());
  }
}

}  // namespace
