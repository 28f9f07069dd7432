// Touch picking of the heap: the highlight follows the finger, the interface keeps its presses,
// and the invisible walls never stop a pick.
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/play/DragAndInteract.h"
#include "tests/game/play/HeapGame.h"

namespace {

glm::vec2 ScreenOf(const Emoji* o) { return GameHarness::ScreenPoint(o->transform().position()); }

}  // namespace

// A: sliding from one object onto another moves the highlight; the release picks the second.
TEST_F(HeapGame, TheHighlightFollowsTheFinger) {
  StartAndDrop(12);
  const auto tappable = game.HeapTappable();
  ASSERT_GE(tappable.size(), 2u);
  Emoji* a = tappable[0];
  Emoji* b = tappable[1];
  engine::Input::SetPointer(ScreenOf(a), true);
  game.Frame();
  EXPECT_TRUE(a->IsChoose);
  engine::Input::SetPointer(ScreenOf(b), true);
  game.Frame();
  EXPECT_FALSE(a->IsChoose);
  EXPECT_TRUE(b->IsChoose);
  engine::Input::SetPointer(ScreenOf(b), false);
  game.Frame();
  EXPECT_FALSE(b->IsCanClick);
  EXPECT_TRUE(a->IsCanClick);
}

// A press that starts on a booster button picks nothing, wherever it is released.
TEST_F(HeapGame, APressThatStartsOnTheInterfacePicksNothing) {
  StartAndDrop(12);
  Emoji* o = game.BestHeapPick();
  ASSERT_NE(o, nullptr);
  const auto* button = Button(ItemID::Magnet).transform().Find("btn")->gameObject().GetComponent<engine::ui::Button>();
  const auto* rect = button->gameObject().GetComponent<engine::ui::RectTransform>();
  const auto* canvas = button->gameObject().GetComponentInParent<engine::ui::Canvas>();
  engine::Input::SetPointer(canvas->CanvasToScreen(rect->worldRect().center()), true);
  game.Frame();
  engine::Input::SetPointer(ScreenOf(o), true);
  game.Frame();
  engine::Input::SetPointer(ScreenOf(o), false);
  game.Frame();
  EXPECT_TRUE(o->IsCanClick);
  EXPECT_TRUE(game.HeapTrayKinds().empty());
}

// The walls stand in front of the heap's edge as seen from the camera; picks pass through them.
TEST_F(HeapGame, TheInvisibleWallsNeverStopAPick) {
  StartAndDrop(12);
  const DragAndInteract* picker = DragAndInteract::Instance();
  ASSERT_NE(picker, nullptr);
  for (const engine::GameObject* wall : {picker->Wall_B, picker->Wall_L, picker->Wall_R}) {
    const glm::vec2 at = GameHarness::ScreenPoint(wall->transform().position());
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(engine::Camera::main()->ScreenPointToRay(at), hit)) {
      EXPECT_NE(&hit.transform->gameObject(), wall) << wall->name();
    }
  }
}

// A finger resting on an object when a new level starts leaves no selection behind.
TEST_F(HeapGame, ANewLevelStartsWithNothingSelected) {
  StartAndDrop(12);
  Emoji* o = game.BestHeapPick();
  ASSERT_NE(o, nullptr);
  engine::Input::SetPointer(ScreenOf(o), true);
  game.Frame();
  ASSERT_NE(DragAndInteract::Instance()->Selected(), nullptr);
  engine::Input::SetPointer(ScreenOf(o), false);
  Start(12);
  EXPECT_EQ(DragAndInteract::Instance()->Selected(), nullptr);
}
