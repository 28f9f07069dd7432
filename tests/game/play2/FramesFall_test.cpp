#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/KuangStack.h"
#include "support/EngineFixture.h"

namespace {

using Cells = KuangStack::Cells;

Cells CellsOf(std::initializer_list<int> cells) {
  Cells out{};
  for (int c : cells) out[static_cast<std::size_t>(c)] = 1;
  return out;
}

TEST(KuangStackReturnArray, ReadsOneRunOrNothing) {
  struct Case {
    std::string seat;
    Cells cells;
  };
  const std::vector<Case> cases = {
      {"3-5", CellsOf({3, 4, 5})},
      {"23-23", CellsOf({23})},
      {"40-60", CellsOf({40, 41, 42, 43, 44, 45, 46, 47, 48})},
      {"5-3", Cells{}},
      {"7", Cells{}},
      {"a-2", Cells{}},
      {"1-2-3", Cells{}},
      {"", Cells{}},
  };
  for (const Case& c : cases) EXPECT_EQ(KuangStack::ReturnArray(c.seat), c.cells) << c.seat;
}

// A hand-built stack: frames as the templates make them (a thin and a thick look), placed on
// their layers, each holding `units` objects.
class FramesFall : public EngineTest {
 protected:
  KuangAtt& Frame(const std::string& seat, int layer, int units = 1) {
    engine::GameObject* go = engine::GameObject::Create("frame " + seat + " @" + std::to_string(layer));
    auto* frame = go->AddComponent<KuangAtt>();
    frame->Seat = seat;
    frame->mesh_thick = engine::GameObject::Create("mesh_thick", &go->transform());
    frame->mesh_thin = engine::GameObject::Create("mesh_thin", &go->transform());
    frame->UnitSize.assign(static_cast<std::size_t>(units), 1.0f);
    frame->SetUp(static_cast<int>(frames_.size()), layer);
    go->transform().SetLocalPosition({0.0f, Height(layer), 0.0f});
    frames_.push_back(frame);
    return *frame;
  }
  static float Height(int layer) { return KuangAtt::kLayerHeight * static_cast<float>(layer); }
  int Layers() const { return 6; }

  // One pick of an object of `frame`, as the tray runs it.
  int Pick(KuangAtt& frame) {
    const int step = ++counter_;
    frame.CurRemainUnitNum -= 1;
    for (KuangAtt* f : frames_) f->AnlyStep();
    if (frame.CurRemainUnitNum == 0) {
      frame.AnimDestoryKuang(counter_);
      stack_.EveryKuangAttDownCheck(frames_, Layers());
    }
    return step;
  }
  // Its undo: the object is back in its unit, then the frames are restored.
  bool Undo(KuangAtt& frame, int totalStep) {
    frame.CurRemainUnitNum += 1;
    return stack_.RestoreAfterUndo(frame, totalStep, frames_, Layers(), counter_);
  }

  float Y(const KuangAtt& f) const { return f.transform().localPosition().y; }
  bool Thick(const KuangAtt& f) const { return f.mesh_thick->activeSelf() && !f.mesh_thin->activeSelf(); }

  std::vector<KuangAtt*> frames_;
  KuangStack stack_;
  int counter_ = 0;
};

TEST_F(FramesFall, OccupancyCountsOnlyFramesHoldingObjects) {
  KuangAtt& a = Frame("16-18", 0);
  Frame("17-17", 1);
  KuangAtt& gone = Frame("30-31", 0);
  gone.CurRemainUnitNum = 0;
  KuangAtt& broken = Frame("x", 2);
  (void)broken;
  stack_.EveryKuangSetarray(frames_, 3);
  ASSERT_EQ(stack_.EveryLayerArray.size(), 3u);
  EXPECT_EQ(stack_.EveryLayerArray[0], CellsOf({16, 17, 18}));
  EXPECT_EQ(stack_.EveryLayerArray[1], CellsOf({17}));
  EXPECT_EQ(stack_.EveryLayerArray[2], Cells{});

  int rest = -1;
  EXPECT_TRUE(stack_.JudgeStopDown(CellsOf({18, 19}), 0, rest));
  EXPECT_EQ(rest, 1);
  EXPECT_FALSE(stack_.JudgeStopDown(CellsOf({30, 31}), 0, rest));
  EXPECT_TRUE(stack_.JudgeStopDown(CellsOf({30}), -1, rest));
  EXPECT_EQ(rest, 0);
  (void)a;
}

// The fresh stack settles: a frame over nothing falls to layer 0; one over a frame rests on it.
TEST_F(FramesFall, AFreshStackSettles) {
  KuangAtt& floor = Frame("16-18", 0);
  KuangAtt& floating = Frame("30-31", 3);
  KuangAtt& resting = Frame("18-19", 2);
  stack_.EveryKuangSetarray(frames_, Layers());
  stack_.EveryKuangAttDownCheck(frames_, Layers());
  EXPECT_EQ(floor.CurLayer, 0);
  EXPECT_EQ(floating.CurLayer, 0);
  EXPECT_EQ(resting.CurLayer, 1);
  Advance(0.25);
  EXPECT_NEAR(Y(floating), Height(0), 1e-4);
  EXPECT_NEAR(Y(resting), Height(1), 1e-4);
  EXPECT_TRUE(Thick(floating));
  EXPECT_FALSE(Thick(resting));
}

// Emptying a frame on layer 0: a frame on layer 1 that met only it falls to layer 0 and turns
// thick; one that also meets another frame on layer 0 stays.
TEST_F(FramesFall, EmptyingAFloorFrameLetsOnlyTheFramesOnItFall) {
  KuangAtt& left = Frame("15-16", 0);
  KuangAtt& right = Frame("18-19", 0);
  KuangAtt& onLeft = Frame("15-15", 1);
  KuangAtt& bridge = Frame("16-18", 1);
  Pick(left);
  EXPECT_FALSE(left.gameObject().activeSelf());
  EXPECT_EQ(left.StepOfEnd, 1);
  EXPECT_EQ(onLeft.CurLayer, 0);
  EXPECT_EQ(bridge.CurLayer, 1);
  EXPECT_EQ(right.CurLayer, 0);
  Advance(0.1);
  EXPECT_GT(Y(onLeft), Height(0));  // still on its way
  Advance(0.15);
  EXPECT_NEAR(Y(onLeft), Height(0), 1e-4);
  EXPECT_NEAR(Y(bridge), Height(1), 1e-4);
  EXPECT_TRUE(Thick(onLeft));
}

// A frame whose cells meet no frame holding objects below falls all the way, through gaps.
TEST_F(FramesFall, AFrameOverNothingFallsToTheFloor) {
  KuangAtt& floor = Frame("20-20", 0);
  KuangAtt& middle = Frame("20-21", 1);
  KuangAtt& top = Frame("21-22", 2);
  Frame("40-40", 0);
  Pick(floor);  // middle falls to 0, top rests on it at 1
  EXPECT_EQ(middle.CurLayer, 0);
  EXPECT_EQ(top.CurLayer, 1);
  Pick(middle);
  EXPECT_EQ(top.CurLayer, 0);
  Advance(0.3);
  EXPECT_NEAR(Y(top), Height(0), 1e-4);
}

// The undo of the pick that emptied a frame shows the frame again and puts every frame back on
// the layer it had before that pick; the undo counts as a step.
TEST_F(FramesFall, UndoOfTheEmptyingPickLiftsTheFramesBack) {
  KuangAtt& floor = Frame("16-18", 0, 2);
  KuangAtt& onIt = Frame("17-17", 1);
  KuangAtt& above = Frame("17-18", 2);
  Pick(floor);                       // step 1: floor keeps one object
  const int emptying = Pick(floor);  // step 2: floor empties, the others fall
  Advance(0.3);
  ASSERT_EQ(onIt.CurLayer, 0);
  ASSERT_EQ(above.CurLayer, 1);

  EXPECT_TRUE(Undo(floor, emptying));
  EXPECT_EQ(counter_, 3);
  EXPECT_TRUE(floor.gameObject().activeSelf());
  EXPECT_EQ(floor.CurLayer, 0);
  EXPECT_EQ(onIt.CurLayer, 1);
  EXPECT_EQ(above.CurLayer, 2);
  Advance(0.21);
  EXPECT_NEAR(Y(onIt), Height(1), 1e-4);
  EXPECT_NEAR(Y(above), Height(2), 1e-4);
  EXPECT_FALSE(Thick(onIt));
  for (KuangAtt* f : frames_) EXPECT_EQ(f->StepOfLayer.size(), 3u);
  stack_.EveryKuangSetarray(frames_, Layers());
  EXPECT_EQ(stack_.EveryLayerArray[0], CellsOf({16, 17, 18}));
}

// The undo of an object whose frame still holds others moves nothing, even after later falls.
TEST_F(FramesFall, UndoWithoutAnEmptiedFrameMovesNothing) {
  KuangAtt& wide = Frame("16-18", 0, 2);
  KuangAtt& small = Frame("30-30", 0);
  KuangAtt& onSmall = Frame("30-31", 1);
  const int first = Pick(wide);
  Pick(small);  // onSmall falls
  Advance(0.3);
  ASSERT_EQ(onSmall.CurLayer, 0);
  EXPECT_FALSE(Undo(wide, first));
  EXPECT_EQ(counter_, 2);
  EXPECT_EQ(onSmall.CurLayer, 0);
  Advance(0.3);
  EXPECT_NEAR(Y(onSmall), Height(0), 1e-4);
}

// A pick recorded at step 0 (no step history): its undo shows the frame but moves no frame.
TEST_F(FramesFall, UndoOfAStepBelowOneLeavesTheFramesWhereTheyAre) {
  KuangAtt& floor = Frame("23-24", 0);
  KuangAtt& onIt = Frame("24-24", 1);
  floor.CurRemainUnitNum = 0;
  for (KuangAtt* f : frames_) f->AnlyStep();
  floor.AnimDestoryKuang(0);
  stack_.EveryKuangAttDownCheck(frames_, Layers());
  Advance(0.3);
  ASSERT_EQ(onIt.CurLayer, 0);
  EXPECT_TRUE(Undo(floor, 0));
  EXPECT_TRUE(floor.gameObject().activeSelf());
  EXPECT_EQ(onIt.CurLayer, 0);
  Advance(0.3);
  EXPECT_NEAR(Y(onIt), Height(0), 1e-4);
  EXPECT_EQ(onIt.StepOfLayer.back(), 0);
}

// A fall that starts while the frame is still moving finishes that move first.
TEST_F(FramesFall, AFallDuringAMoveEndsWhereBothMovesLead) {
  KuangAtt& a = Frame("10-10", 0);
  KuangAtt& b = Frame("10-10", 1);
  KuangAtt& c = Frame("10-10", 2);
  Pick(a);
  Advance(0.05);
  Pick(b);
  EXPECT_EQ(c.CurLayer, 0);
  Advance(0.3);
  EXPECT_NEAR(Y(c), Height(0), 1e-4);
}

}  // namespace
