// Boosters on levels that must stay finishable: nothing seated out of sight, nothing stranded.
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/play2/BoosterGame.h"

namespace {

// Every object still in a frame, shown or not.
std::vector<const Emoji_Model_2*> StillInFrames(const GameHarness& game) {
  std::vector<const Emoji_Model_2*> out;
  for (const auto& [kind, objects] : game.Controller().NumEmojiDic_Model_2)
    for (const Emoji_Model_2* o : objects)
      if (o->IsCanClick && o->gameObject().activeSelf()) out.push_back(o);
  return out;
}

// Every object in a frame sits in a visible frame, and each frame counts exactly its objects.
void ExpectFramesExact(const GameHarness& game) {
  std::map<const KuangAtt*, int> held;
  for (const Emoji_Model_2* o : StillInFrames(game)) {
    ASSERT_NE(o->kuangAtt, nullptr);
    EXPECT_TRUE(o->kuangAtt->gameObject().activeSelf()) << "object " << o->emojiID << " in a hidden frame";
    ++held[o->kuangAtt];
  }
  for (const KuangAtt* f : game.Controller().kuangAtts) {
    EXPECT_EQ(f->CurRemainUnitNum, held[f]) << "frame " << f->Kuang_Index;
    EXPECT_EQ(f->gameObject().activeSelf(), held[f] > 0) << "frame " << f->Kuang_Index;
  }
}

// Levels that get more frame units than objects (one frame of nine units for three objects; a
// stack of sixteen frames with a unit to spare): the occupied lists hold only units with an
// object, and the change never moves objects out of sight, however often it is used.
struct SpareUnits {
  int num;
  std::vector<std::pair<int, int>> weights;
};
void PrintTo(const SpareUnits& c, std::ostream* os) {
  *os << c.num << " objects on " << c.weights.size() << " layer kinds";
}

class ChangeOnSpareUnits : public BoosterGame, public ::testing::WithParamInterface<SpareUnits> {};

TEST_P(ChangeOnSpareUnits, SeatsOnlyInVisibleUnitsAndFramesCountExactly) {
  Start(2);
  AddLevel(301, GetParam().num, 2, GetParam().weights);
  Start(301);
  const GamePlayController& c = game.Controller();
  int units = 0;
  for (const KuangAtt* f : c.kuangAtts) units += static_cast<int>(f->UnitSize.size());
  ASSERT_GT(units, static_cast<int>(StillInFrames(game).size())) << "the case needs spare units";

  std::set<const KuangUnitAtt*> seated;
  for (const Emoji_Model_2* o : StillInFrames(game)) seated.insert(o->kuangUnitAtt);
  for (const auto* list : {&c.Skill_Kuang_Gird_1_Unit, &c.Skill_Kuang_Gird_15_Unit, &c.Skill_Kuang_Gird_2_Unit})
    for (const KuangUnitAtt* u : *list) EXPECT_TRUE(seated.count(u)) << "an empty unit in the occupied lists";

  Give(Id::Fan, 8);
  for (int round = 0; round < 4 && !game.Manager().LevelDecided(); ++round) {
    Press(Id::Fan);
    ExpectFramesExact(game);
    // A few picks between changes, so frames empty and fall.
    for (int i = 0; i < 3; ++i)
      if (Emoji_Model_2* o = BestPick()) {
        game.Tap(o);
        game.Advance(0.3);
      }
    ExpectFramesExact(game);
  }
}

INSTANTIATE_TEST_SUITE_P(DesignedLevels, ChangeOnSpareUnits,
                         ::testing::Values(SpareUnits{2, {{11, 10}}}, SpareUnits{31, {{11, 10}, {6, 10}}}),
                         [](const ::testing::TestParamInfo<SpareUnits>& p) {
                           return "Num" + std::to_string(p.param.num) + "On" + std::to_string(p.param.weights.size()) +
                                  "Kinds";
                         });

// One object in the tray and two in the frames: the lightning takes all three, so no object is
// left in the tray that can never merge; the counter and the bar still reach the total at the win.
TEST_F(BoosterGame, LightningTakesTheTrayObjectWithItsPartners) {
  Start(12);
  ASSERT_TRUE(TapDistinct(1));
  const int kind = game.TrayKinds().front();
  const int left = RemainingOf(kind);
  PostLight(0);
  EXPECT_TRUE(game.TrayKinds().empty());
  EXPECT_EQ(RemainingOf(kind), left - 2);
  EXPECT_EQ(game.Tray().LightningFlying(), 3u);
  EXPECT_TRUE(game.Tray().Last_emoji_Model_2.empty()) << "a struck object cannot be undone";
  EXPECT_EQ(game.ProgressText(), "3/27");
  game.Advance(2.0);
  EXPECT_EQ(game.Tray().LightningFlying(), 0u);

  // Taps and strikes mixed up to the win: a strike whenever the tray holds four.
  for (int i = 0; i < 200 && !game.Manager().LevelDecided(); ++i) {
    if (game.TrayKinds().size() >= 4) {
      PostLight(0);
      game.Advance(0.6);
    } else if (Emoji_Model_2* o = BestPick()) {
      game.Tap(o);
      game.Advance(0.3);
    } else {
      game.Advance(0.3);
    }
  }
  game.Advance(Store_Model_2::kWinDelay + 3.0);
  EXPECT_EQ(probe->overGame, std::vector<int>{1});
  EXPECT_EQ(game.ProgressText(), "27/27");
  EXPECT_FLOAT_EQ(game.Hud().Model_2_Pro->fillAmount, 1.0f);
}

}  // namespace
