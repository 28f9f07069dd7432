#include "engine/ui/Button.h"
#include "game/core/TipPanel.h"
#include "tests/game/core/PanelFixture.h"

namespace {
constexpr glm::vec2 kToastCentre{540, 960 + 160};
}

using Toast = PanelTest;

TEST_F(Toast, HidesItselfAfterItsTime) {
  ui().ShowTip("Lack of coins!", 1.5f, false);
  auto* tip = Probe<TipPanel>(UIType::TIP);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->tipText->text, "Lack of coins!");
  EXPECT_TRUE(ui().panelStack.empty());  // toasts are not closed with the back key
  Advance(1.4);
  EXPECT_FALSE(tip->isHide);
  Advance(0.2);
  EXPECT_TRUE(tip->isHide);
  Advance(0.4);  // the pop-out
  EXPECT_FALSE(ui().IsActive(UIType::TIP));
}

TEST_F(Toast, ANewToastRestartsWithItsTextAndTime) {
  ui().ShowTip("No Space To Use", 1.5f);
  Advance(1.0);
  ui().ShowTip("No items to undo.", 1.5f);
  auto* tip = Probe<TipPanel>(UIType::TIP);
  Advance(1.0);  // 2 s after the first one
  EXPECT_FALSE(tip->isHide);
  EXPECT_EQ(tip->tipText->text, "No items to undo.");
  Advance(0.6);
  EXPECT_TRUE(tip->isHide);

  // Even while the last one is popping out.
  Advance(0.1);
  ui().ShowTip("Thank you!", 1.5f);
  Advance(1.0);
  EXPECT_TRUE(ui().IsActive(UIType::TIP));
  EXPECT_FLOAT_EQ(tip->canvasGroup->alpha, 1.0f);
}

TEST_F(Toast, InputPassesUnderItUnlessItWaits) {
  // A button right under the toast, on a canvas below the panels.
  engine::ui::Canvas* hud = MakeCanvas("hud", 0);
  int clicks = 0;
  auto* button = Box("button", *hud, {0, 160}, {600, 300})->gameObject().AddComponent<engine::ui::Button>();
  button->onClick.AddListener([&] { ++clicks; });

  ui().ShowTip("The AD is loading!", 1.5f, false);
  Frame();
  Tap(kToastCentre);
  EXPECT_EQ(clicks, 1);

  ui().ShowTip("The AD is loading!", 1.5f, true);
  Tap(kToastCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(engine::EventSystem::IsPointerOverUI({20, 20}));  // the whole screen is held

  // The next plain toast lets input through again, and so does the end of a waiting one.
  ui().ShowTip("Thank you!", 1.5f, false);
  Tap(kToastCentre);
  EXPECT_EQ(clicks, 2);
  ui().ShowTip("Thank you!", 0.5f, true);
  Advance(1.0);
  Tap(kToastCentre);
  EXPECT_EQ(clicks, 3);
}

TEST_F(Toast, TheBoxHugsItsText) {
  ui().ShowTip("Hi", 1.5f);
  auto* tip = Probe<TipPanel>(UIType::TIP);
  auto* box = tip->bgform->gameObject().GetComponent<engine::ui::RectTransform>();
  auto* label = tip->tipText->rectTransform();
  EXPECT_FLOAT_EQ(label->sizeDelta.x, tip->textSizeMinWidth);
  EXPECT_FLOAT_EQ(box->sizeDelta.x, tip->textSizeMinWidth + 2 * TipPanel::kPaddingX);
  const float oneLine = label->sizeDelta.y;

  ui().ShowTip("A much longer message than any toast should carry on one line", 1.5f);
  EXPECT_LE(label->sizeDelta.x, tip->textSizeMaxWidth);  // wrapped, and hugging the widest line
  EXPECT_GT(label->sizeDelta.x, tip->textSizeMaxWidth * 0.7f);
  EXPECT_GT(label->sizeDelta.y, oneLine * 1.5f);
  EXPECT_FLOAT_EQ(box->sizeDelta.y, label->sizeDelta.y + 2 * TipPanel::kPaddingY);
  // Every wrapped line fits the box.
  for (const auto& line : tip->tipText->Layout(label->sizeDelta.x).lines) EXPECT_LE(line.width, tip->textSizeMaxWidth);
}
