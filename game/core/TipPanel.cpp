/*
 * Shows a text, fits its box and counts down to its own hiding. Each show needs a SetText for its
 * time, because OnShow does not reset timeHide and a spent one would end the toast at the next
 * Update. showTouchBg has to follow OnShow, which turns the blocking off.
 */
#include "game/core/TipPanel.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIManager.h"

void TipPanel::OnShow(bool animation) {
  isHide = false;
  if (engine::ui::CanvasGroup* group = canvas.get()) group->blocksRaycasts = false;
  if (engine::GameObject* bg = touchbg.get()) bg->SetActive(false);
  UIBase::OnShow(animation);
}

void TipPanel::SetText(const std::string& text, float seconds) {
  timeHide = seconds;
  engine::ui::Text* label = tipText.get();
  if (!label || !bgform) return;
  label->SetText(text);
  FitBox();
}

void TipPanel::FitBox() {
  engine::ui::Text* label = tipText.get();
  engine::Transform* box = bgform.get();
  auto* labelRect = label ? label->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  auto* boxRect = box ? box->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!labelRect || !boxRect) return;
  const glm::vec2 wanted = label->PreferredSize(textSizeMaxWidth);
  // With the default limits a preferred width of 120 becomes 200 and the box 200 + 2 * 56 = 312
  // wide; 340 stays and gives 452.
  const float width = std::clamp(wanted.x, textSizeMinWidth, textSizeMaxWidth);
  labelRect->anchorMin = labelRect->anchorMax = glm::vec2(0.5f);
  labelRect->anchoredPosition = glm::vec2(0.0f);
  labelRect->sizeDelta = {width, wanted.y};
  boxRect->sizeDelta = {width + 2 * kPaddingX, wanted.y + 2 * kPaddingY};
}

void TipPanel::showTouchBg() {
  if (engine::ui::CanvasGroup* group = canvas.get()) group->blocksRaycasts = true;
  if (engine::GameObject* bg = touchbg.get()) bg->SetActive(true);
}

void TipPanel::Update() {
  if (isHide) return;
  timeHide -= engine::Time::deltaTime();
  if (timeHide <= 0) {
    // Set before the call, so that HidePanel is requested once per show.
    isHide = true;
    UIManager::Instance().HidePanel(UIType::TIP, true);
  }
}
