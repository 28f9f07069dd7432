#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITest.h"

using engine::EventSystem;
using engine::Input;
using namespace engine::ui;

namespace {
constexpr glm::vec2 kMiddle{540, 960};

struct Counts {
  int press = 0, release = 0, click = 0;
};
Button* Watch(Image* image, Counts& n) {
  auto* b = image->gameObject().AddComponent<Button>();
  b->onPress.AddListener([&n] { ++n.press; });
  b->onRelease.AddListener([&n] { ++n.release; });
  b->onClick.AddListener([&n] { ++n.click; });
  return b;
}
}  // namespace

using UIHitTest = UITest;

TEST_F(UIHitTest, TheFrontMostTargetTakesThePointer) {
  Canvas* canvas = MakeCanvas();
  Image* back = Box("back", *canvas, {0, 0}, {400, 400});
  Image* front = Box("front", *canvas, {100, 0}, {400, 400});
  Text* label = front->gameObject().AddComponent<Text>("label");
  (void)label;

  EXPECT_EQ(EventSystem::Raycast(kMiddle).graphic, front);
  EXPECT_EQ(EventSystem::Raycast({400, 960}).graphic, back);  // only the back one reaches here
  EXPECT_FALSE(EventSystem::IsPointerOverUI({900, 960}));

  front->transform().SetAsFirstSibling();
  EXPECT_EQ(EventSystem::Raycast(kMiddle).graphic, back);

  back->raycastTarget = false;
  EXPECT_EQ(EventSystem::Raycast(kMiddle).graphic, front);
  front->gameObject().SetActive(false);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(kMiddle));
}

TEST_F(UIHitTest, GroupsThatLetThePointerThroughAndCanvasOrder) {
  Canvas* low = MakeCanvas("low", 0);
  Canvas* high = MakeCanvas("high", 5);
  Image* under = Box("under", *low, {0, 0}, {300, 300});
  Image* over = Box("over", *high, {0, 0}, {300, 300});
  EXPECT_EQ(EventSystem::Raycast(kMiddle).graphic, over);  // made second but sorted, too
  high->sortingOrder = -1;
  EXPECT_EQ(EventSystem::Raycast(kMiddle).graphic, under);
  high->sortingOrder = 5;

  // A group that does not block raycasts makes its whole branch transparent to the pointer;
  // alpha 0 alone does not.
  auto* group = high->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0;
  EXPECT_EQ(EventSystem::Raycast(kMiddle).graphic, over);
  group->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::Raycast(kMiddle).graphic, under);
  over->gameObject().AddComponent<CanvasGroup>();  // a group below cannot turn it back on
  EXPECT_EQ(EventSystem::Raycast(kMiddle).graphic, under);
}

TEST_F(UIHitTest, ButtonsHearPressReleaseAndClickFromThePointer) {
  Canvas* canvas = MakeCanvas();
  Counts n;
  Button* button = Watch(Box("button", *canvas, {0, 0}, {300, 120}), n);
  // The label child is what the pointer finds first; the press bubbles to the button.
  Text* label = Node("label", *button, {0, 0}, {300, 120})->gameObject().AddComponent<Text>("Go");
  label->raycastTarget = true;

  Press(kMiddle);
  EXPECT_EQ(n.press, 1);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(button->targetGraphic->tint, button->pressedTint);
  EXPECT_TRUE(EventSystem::PressBeganOverUI());
  Release(kMiddle + glm::vec2(100, 0));
  EXPECT_EQ(n.release, 1);
  EXPECT_EQ(n.click, 1);
  EXPECT_EQ(button->targetGraphic->tint, button->normalTint);

  // Sliding off before lifting releases without a click.
  Press(kMiddle);
  Release({50, 50});
  EXPECT_EQ(n.release, 2);
  EXPECT_EQ(n.click, 1);

  // A press and release landing between two frames still make one click.
  Input::SetPointer(kMiddle, true);
  Input::SetPointer(kMiddle, false);
  Frame();
  EXPECT_EQ(n.click, 2);
}

TEST_F(UIHitTest, ADisabledButtonSwallowsThePressAndFiresNothing) {
  Canvas* canvas = MakeCanvas();
  Counts behind, front;
  Watch(Box("behind", *canvas, {0, 0}, {600, 600}), behind);
  Button* button = Watch(Box("button", *canvas, {0, 0}, {300, 120}), front);
  button->interactable = false;
  Frame();
  EXPECT_EQ(button->targetGraphic->tint, button->disabledTint);

  Tap(kMiddle);
  EXPECT_EQ(front.press + front.release + front.click, 0);
  EXPECT_EQ(behind.press + behind.click, 0);
  EXPECT_TRUE(EventSystem::IsPointerOverUI(kMiddle));

  // Off through a group above it, on again when the group allows it.
  button->interactable = true;
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(kMiddle);
  EXPECT_EQ(front.click, 0);
  group->interactable = true;
  Tap(kMiddle);
  EXPECT_EQ(front.click, 1);
  EXPECT_EQ(behind.click, 0);
}

TEST_F(UIHitTest, AButtonDisabledWhileHeldDoesNotClick) {
  Canvas* canvas = MakeCanvas();
  Counts n;
  Button* button = Watch(Box("button", *canvas, {0, 0}, {300, 120}), n);
  Press(kMiddle);
  button->interactable = false;
  Release(kMiddle);
  EXPECT_EQ(n.press, 1);
  EXPECT_EQ(n.click, 0);
}
