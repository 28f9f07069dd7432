/*
 * Works out which cells of each layer are taken and uses that plan to let frames fall or to lift
 * them back. A down check reads the seats, builds the plan, settles the frames one after another
 * in list order, and only then starts their movements. An undo goes the other way: frames return
 * to a recorded layer first and the plan is rebuilt from the result. The overloads without a frame
 * list fetch the scene's data and call the others.
 */
#include "game/play2/KuangStack.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/data/JsonRecordReader.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/KuangAtt.h"

namespace {

// The "a-b" of a Seat as two integers; false for any other text.
bool ParseSeat(std::string_view arr, int& a, int& b) {
  const std::vector<std::string> parts = json_conventions::SplitListAt(arr, '-');
  return parts.size() == 2 && json_conventions::ParseIntegerText(parts[0], a) &&
         json_conventions::ParseIntegerText(parts[1], b);
}

// With 0 layers the plan has no rows, so a down check finds nothing in the way and settles each
// frame on layer 0.
int SceneLayerCount() {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->createEmoji ? static_cast<int>(gm->createEmoji->layers.size()) : 0;
}

}  // namespace

KuangStack::Cells KuangStack::ReturnArray(std::string_view arr) {
  Cells cells{};
  int a = 0, b = 0;
  if (!ParseSeat(arr, a, b)) return cells;
  // "3-5" marks cells 3, 4 and 5. Cells outside the plan are cut off, and a range with a > b marks
  // none.
  for (int c = std::max(a, 0); c <= std::min(b, kLayerPlanCells - 1); ++c) cells[static_cast<std::size_t>(c)] = 1;
  return cells;
}

void KuangStack::EveryKuangSetarray(const std::vector<KuangAtt*>& frames, int layerCount) {
  Occupy(frames, SeatCells(frames), layerCount);
}

std::vector<KuangStack::Cells> KuangStack::SeatCells(const std::vector<KuangAtt*>& frames) {
  std::vector<Cells> out;
  out.reserve(frames.size());
  for (const KuangAtt* frame : frames) out.push_back(frame ? ReturnArray(frame->Seat) : Cells{});
  return out;
}

void KuangStack::Occupy(const std::vector<KuangAtt*>& frames, const std::vector<Cells>& seats, int layerCount) {
  EveryLayerArray.assign(static_cast<std::size_t>(std::max(layerCount, 0)), Cells{});
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const KuangAtt* frame = frames[i];
    if (!frame || frame->CurRemainUnitNum <= 0) continue;
    if (frame->CurLayer < 0 || frame->CurLayer >= layerCount) {
      spdlog::warn("frame {} is on layer {} of a {}-layer stack; it occupies nothing", frame->Kuang_Index,
                   frame->CurLayer, layerCount);
      continue;
    }
    const Cells& cells = seats[i];
    Cells& row = EveryLayerArray[static_cast<std::size_t>(frame->CurLayer)];
    for (std::size_t c = 0; c < cells.size(); ++c)
      if (cells[c] != 0) row[c] = 1;
  }
}

bool KuangStack::JudgeStopDown(const Cells& arry, int NextLayer, int& gobolLayer) const {
  if (NextLayer < 0) {
    gobolLayer = 0;
    return true;
  }
  // A layer the plan has no row for holds nothing.
  if (NextLayer >= static_cast<int>(EveryLayerArray.size())) return false;
  const Cells& row = EveryLayerArray[static_cast<std::size_t>(NextLayer)];
  for (std::size_t c = 0; c < arry.size(); ++c) {
    // Both values are 0 or 1, so a sum of 2 means the same cell is taken in both. A block on layer
    // 1 gives a resting layer of 2.
    if (arry[c] + row[c] > 1) {
      gobolLayer = NextLayer + 1;
      return true;
    }
  }
  return false;
}

void KuangStack::EveryKuangAttDownCheck(const std::vector<KuangAtt*>& frames, int layerCount) {
  // Each Seat is read once per pass.
  const std::vector<Cells> seats = SeatCells(frames);
  Occupy(frames, seats, layerCount);
  // How many frames that hold objects cover each cell of each layer: a frame that falls then
  // updates the plan in place, and every later frame of the pass sees it at its new layer, as
  // if the plan were built again.
  std::vector<Cells> holders(EveryLayerArray.size(), Cells{});
  const auto hold = [&](const KuangAtt& frame, const Cells& cells, int layer, int delta) {
    if (frame.CurRemainUnitNum <= 0 || layer < 0 || layer >= static_cast<int>(holders.size())) return;
    Cells& count = holders[static_cast<std::size_t>(layer)];
    Cells& row = EveryLayerArray[static_cast<std::size_t>(layer)];
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (cells[c] == 0) continue;
      // A count is needed because frames may share a cell: when one leaves, the cell stays taken
      // until the count reaches 0.
      count[c] += delta;
      row[c] = count[c] > 0 ? 1 : 0;
    }
  };
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i]) hold(*frames[i], seats[i], frames[i]->CurLayer, 1);
  std::size_t last = frames.size();
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i]) last = i;

  // Say frames on layers 1 and 2 share a cell and layer 0 has just been emptied. The first finds
  // nothing on 0 and rests there. The second then finds layer 1 free and layer 0 taken, and rests
  // on 1. In the opposite list order the upper frame would be checked against the lower one's old
  // layer and stay put.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    KuangAtt* frame = frames[i];
    if (!frame) continue;
    const Cells& cells = seats[i];
    int rest = 0;
    // This ends at n = -1 at the latest, where JudgeStopDown gives the floor, layer 0.
    for (int n = frame->CurLayer - 1; !JudgeStopDown(cells, n, rest); --n) {
    }
    const int from = frame->CurLayer;
    frame->FallDownLayer = from - rest;
    frame->CurLayer = rest;
    // The plan stays as the last frame found it.
    if (i != last && rest != from) {
      hold(*frame, cells, from, -1);
      hold(*frame, cells, rest, 1);
    }
  }
  // FallDown reads CurLayer to choose the thick look, so it runs after the layers are settled.
  // Clearing FallDownLayer keeps a later call from repeating the move.
  for (KuangAtt* frame : frames) {
    if (!frame) continue;
    frame->FallDown();
    frame->FallDownLayer = 0;
  }
}

bool KuangStack::RestoreAfterUndo(KuangAtt& frame, int TotalStep, const std::vector<KuangAtt*>& frames, int layerCount,
                                  int& pickCounter) {
  // Emptied frames are hidden, so one still active was never emptied and nothing fell because of
  // it.
  if (frame.gameObject().activeSelf()) return false;
  frame.gameObject().SetActive(true);
  engine::Transform& t = frame.transform();
  const glm::vec3 scale = t.localScale();
  engine::Tweens::To<float>([&t] { return t.localScale().y; },
                            [&t](const float& y) {
                              glm::vec3 s = t.localScale();
                              s.y = y;
                              t.SetLocalScale(s);
                            },
                            scale.x, KuangAtt::kAppearSeconds, &t);
  // UpWard appends a record to each frame, so the counter rises with it. With five records and
  // TotalStep 3, a frame returns to StepOfLayer[2] and stores that layer as record six.
  ++pickCounter;
  for (KuangAtt* f : frames)
    if (f) f->UpWard(TotalStep);
  // Must follow the UpWard calls, since the plan is built from CurLayer.
  EveryKuangSetarray(frames, layerCount);
  return true;
}

void KuangStack::EveryKuangSetarray() {
  GamePlayController* controller = GamePlayController::instance.get();
  if (!controller) return;
  EveryKuangSetarray(controller->kuangAtts, SceneLayerCount());
}

void KuangStack::EveryKuangAttDownCheck() {
  GamePlayController* controller = GamePlayController::instance.get();
  if (!controller) return;
  EveryKuangAttDownCheck(controller->kuangAtts, SceneLayerCount());
}

bool KuangStack::RestoreAfterUndo(KuangAtt& frame, int TotalStep) {
  GamePlayController* controller = GamePlayController::instance.get();
  if (!controller) return false;
  return RestoreAfterUndo(frame, TotalStep, controller->kuangAtts, SceneLayerCount(), controller->ControllerOfStep);
}
