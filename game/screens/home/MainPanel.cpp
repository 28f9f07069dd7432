// The home screen's display: level labels, background, coins, the level chest, the hearts with
// their countdowns, and the icons' idle bounce. The start dialog is MainPanel_StartDialog.cpp.
#include "game/screens/home/MainPanel.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/UIManager.h"
#include "game/core/screen/ButtonScaleAnimation.h"
#include "game/data/SaveData.h"
#include "game/play/GamePlayController.h"
#include "game/screens/home/HeartShopPanel.h"
#include "game/screens/home/RatePanel.h"

namespace {

void SetText(const engine::WeakRef<engine::ui::Text>& text, std::string value) {
  if (engine::ui::Text* t = text.get()) t->SetText(std::move(value));
}

// One swell takes 0.22 s up and 0.22 s back, with the pause before it.
constexpr float kBounceScale = 1.15f, kBounceTime = 0.22f, kBouncePause = 0.6f;

}  // namespace

// Both listeners repaint from the save data and take nothing from the sender, so whoever changes
// coins or hearts only has to post the event.
void MainPanel::Awake() {
  EventManager<DataEvent>::AddListener(DataEvent::DataRefresh, this, [this](engine::Component*) {
    RefreshMainUI();
    ReshBuyItemUI();
  });
  // The launch settlement may have brought hearts back.
  EventManager<DataEvent>::AddListener(DataEvent::NetWorkRefresh, this, [this](engine::Component*) {
    RefreshMainUI();
    DayRewadUI();
  });
}

void MainPanel::OnShow(bool animation) {
  UIBase::OnShow(animation);
  const SaveData& save = SaveData::Instance();
  const std::string level = fmt::format("Level {}", save.CurLevelID);
  SetText(StartBtnLeveltxt, level);
  SetText(StartPanelLeveltxt, level);
  RefreshHeartButton();
  if (engine::ui::Image* bg = BGMask.get(); bg && !BgSprite.empty()) {
    // Evaluated left to right: level 23 gives 23 / 5 = 4, and with four sprites 4 % 4 = 0. The
    // modulo keeps the entry inside the list however high the level is.
    const int entry = save.CurLevelID / kLevelsPerBackground % static_cast<int>(BgSprite.size());
    bg->SetSprite(BgSprite[entry]);
  }
  SetText(coin_txt, std::to_string(save.coin));
  // Level 17 shows 3/7; a level that is a multiple of 7 shows 0/7.
  const int chest = save.CurLevelID % kLevelChestEvery;
  if (engine::ui::Image* bar = LevelBox_Pro.get())
    bar->SetFillAmount(static_cast<float>(chest) / static_cast<float>(kLevelChestEvery));
  SetText(LevelBoxTxt, fmt::format("{}/{}", chest, kLevelChestEvery));
  // Needed once for the first paint; later changes arrive through the listeners set in Awake.
  if (!shownOnce_) {
    shownOnce_ = true;
    RefreshMainUI();
    DayRewadUI();
  }
  // Writes the stored, final progress first. The sequence started next winds the bars back to the
  // values before the level and must not be overwritten by this.
  RefreshProgress();
  CollectItemReturnPos_Model2();
  Update();  // the countdown texts show at once, not a frame later
  // Clears a pending delay and running bounces, so showing the home twice does not leave two
  // chains of bounces going.
  StopIconAnim();
  iconDelay_ = StartCoroutine(DelayToInvoke::DelayToInvokeDo([this] { IconAnim(); }, kIconAnimDelay));
}

void MainPanel::OnHide(bool animation) {
  StopIconAnim();
  // A sequence cut off here can no longer lower the touch block it may have raised, so the block
  // is taken down below.
  if (startcor != 0) StopCoroutine(startcor);
  startcor = 0;
  if (engine::GameObject* block = NoTouchPanel.get()) block->SetActive(false);
  UIBase::OnHide(animation);
}

void MainPanel::RefreshMainUI() {
  const SaveData& save = SaveData::Instance();
  SetText(HPText, std::to_string(save.CurrentEnergy));
  RefreshHeartButton();
  if (engine::GameObject* infinite = InfiniteObj.get()) infinite->SetActive(save.IsInfiniteEnergy);
  if (save.IsInfiniteEnergy) RefreshInfiniteCountdown();
  SetText(coin_txt, std::to_string(save.coin));
}

// Sets picture, press animation, button and countdown text together from one condition, so they
// cannot disagree. IsNeedReshDownTime then tells Update whether to keep the countdown running.
void MainPanel::RefreshHeartButton() {
  const SaveData& save = SaveData::Instance();
  const bool canAdd = save.CurrentEnergy < save.MaxEnergy;
  if (engine::ui::Image* icon = addicon.get()) {
    icon->SetSprite(canAdd ? CanAddheartImg : NoCanAddheartImg);
    if (auto* press = icon->gameObject().GetComponent<ButtonScaleAnimation>()) press->SetEnabled(canAdd);
  }
  if (engine::ui::Button* button = HeartButton.get()) button->interactable = canAdd;
  if (!canAdd) SetText(CountDownText, "Full");
  // Until the countdown has its first reading, a missing heart shows no time rather than "Full".
  else if (CountDownText && CountDownText->text == "Full")
    SetText(CountDownText, "");
  IsNeedReshDownTime = canAdd;
}

void MainPanel::Update() {
  const SaveData& save = SaveData::Instance();
  if (IsNeedReshDownTime) {
    const GamePlayController* controller = GamePlayController::instance.get();
    // The controller's text can be empty or still "Full" while a heart is missing; such a reading
    // is skipped and the label stays as it was.
    if (controller && !controller->CDTimetTxt.empty() && controller->CDTimetTxt != "Full")
      SetText(CountDownText, controller->CDTimetTxt);
    SetText(HPText, std::to_string(save.CurrentEnergy));
  }
  if (save.IsInfiniteEnergy) RefreshInfiniteCountdown();
  RefreshDayCountdown();
}

void MainPanel::RefreshInfiniteCountdown() {
  const SaveData& save = SaveData::Instance();
  // The time left is start minus now plus length: a period of 1800 s begun at 100 leaves 1500 s at
  // 400. The cast drops the fraction.
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  // Below zero the period waits for the next launch to end it; the text stays where it was.
  NeedInfiniteTime = static_cast<int>(save.InGameEnergyInfinite_Time - now + static_cast<float>(save.InfiniteSeconds));
  if (NeedInfiniteTime < 0) return;
  InfiniteTimeSpan = std::chrono::seconds(NeedInfiniteTime);
  SetText(CountDownInfiniteText, GamePlayController::CountdownText(NeedInfiniteTime));
}

void MainPanel::HpShopPanelBtn() {
  // The callback marks the shop as opened by the button, which makes its video pay a heart instead
  // of starting a level.
  UIManager::Instance().ShowPanel<HeartShopPanel>(UIType::HEARTSHOP, true,
                                                  [](HeartShopPanel* shop) { shop->IsBtnClickHeartShop = true; });
}

void MainPanel::SettingBtn() { UIManager::Instance().ShowPanel(UIType::SETTING, true); }

void MainPanel::HpShopFreeBtn() {
  UIManager::Instance().ShowPanel<RatePanel>(UIType::RATE, true, [](RatePanel* rate) { rate->SetIsExit(false); });
}

// Bounces one icon and calls itself when that ends, so the icons take turns until StopIconAnim.
// The delay's id is cleared first because that routine has already fired.
void MainPanel::IconAnim() {
  iconDelay_ = 0;
  if (BoxObjsAnim.empty()) return;
  BoxStateindex %= static_cast<int>(BoxObjsAnim.size());
  engine::Transform* icon = BoxObjsAnim[BoxStateindex].get();
  // Moved on before the null check: an icon that is gone ends the chain, but the next show begins
  // with the one after it.
  BoxStateindex = (BoxStateindex + 1) % static_cast<int>(BoxObjsAnim.size());
  if (!icon) return;
  engine::Tweens::Scale(*icon, kBounceScale, kBounceTime)
      .SetEase(engine::Ease::OutQuad)
      .SetLoops(2, engine::LoopType::Yoyo)
      .SetDelay(kBouncePause)
      .OnComplete([this] { IconAnim(); });
}

// Stops the chain at either stage, the opening delay or a running bounce. The scale is reset
// because a killed tween leaves its icon at whatever size it had reached.
void MainPanel::StopIconAnim() {
  if (iconDelay_ != 0) StopCoroutine(iconDelay_);
  iconDelay_ = 0;
  for (const auto& ref : BoxObjsAnim)
    if (engine::Transform* icon = ref.get()) {
      engine::Tweens::Kill(icon);
      icon->SetLocalScale(glm::vec3(1.0f));
    }
}
