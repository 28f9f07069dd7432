// The home after a won level: the collected items fly to the collection track and fill it (a
// full stage shows its reward in the middle until the player taps), the stars fill the star
// chest, and the star chest and the level chest open when they came due. The rewards were paid
// by the level's end; this only shows them. Then the start dialog opens for the next level.
#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/ads/AdController.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/play/GameManager.h"
#include "game/screens/home/MainPanel.h"
#include "game/screens/home/RewardPanel.h"

using engine::Ease;
using engine::Tweens;
using engine::WaitSeconds;
using engine::WaitUntil;
using engine::ui::RectTransform;
using engine::ui::UITweens;

namespace {

void Show(const engine::WeakRef<engine::GameObject>& node, bool shown) {
  if (engine::GameObject* go = node.get()) go->SetActive(shown);
}
void SetText(const engine::WeakRef<engine::ui::Text>& text, std::string value) {
  if (engine::ui::Text* t = text.get()) t->SetText(std::move(value));
}
// Gives null both for a missing component and for one without a RectTransform, so callers need a
// single test.
RectTransform* RectOf(engine::Component* c) { return c ? c->gameObject().GetComponent<RectTransform>() : nullptr; }

// A counter on a bar's text, "{n}/{size}", over `seconds`.
void Count(const engine::WeakRef<engine::ui::Text>& text, int from, int to, int size, float seconds,
           const engine::Object* owner) {
  // A missing text skips only the counter; the calling routine still waits its full time.
  engine::ui::Text* t = text.get();
  if (!t) return;
  Tweens::Int(
      from, to, seconds, [t, size](int n) { t->SetText(fmt::format("{}/{}", n, size)); }, owner);
}

// The curve passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the direction at
// those ends.
glm::vec2 CatmullRom(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

}  // namespace

// Strictly above: integer division turns 13 into 14, but 14 into 21.
int MainPanel::GetNextMultipleOfTen(int number) { return (number / kLevelChestEvery + 1) * kLevelChestEvery; }

// Callers divide by this size, so an unknown stage or an item count below 1 yields 1.
int MainPanel::CollectStageSize(int stage) const {
  const GameManager* gm = GameManager::Instance();
  const CollectItemData* data = gm && gm->jsonList ? gm->jsonList->JsonCollectItemDataDic.Find(stage) : nullptr;
  return data ? std::max(data->itemNum, 1) : 1;
}

// Paints both bars from the save data without animation. The collection bar is capped at full,
// while its text shows the stored count as it is.
void MainPanel::RefreshProgress() {
  const SaveData& save = SaveData::Instance();
  const int size = CollectStageSize(save.CurCollectItemLevel);
  SetText(valuetxt, fmt::format("{}/{}", save.CurCollectItemLevel_Num, size));
  if (engine::ui::Image* bar = Value.get())
    bar->SetFillAmount(std::min(static_cast<float>(save.CurCollectItemLevel_Num) / static_cast<float>(size), 1.0f));
  SetText(StarBox_Pro_Txt, fmt::format("{}/{}", save.CurStarItemLevel_Num, kStarsPerChest));
  if (engine::ui::Image* bar = StarBox_Pro.get())
    bar->SetFillAmount(static_cast<float>(save.CurStarItemLevel_Num) / static_cast<float>(kStarsPerChest));
  Change_L_icon(save.CurCollectItemLevel);
}

// Takes a stage number and paints that stage's reward on R_icon and R_Numtxt. A stage without data
// leaves the previous picture and amount.
void MainPanel::Change_L_icon(int stage) {
  const GameManager* gm = GameManager::Instance();
  const CollectItemData* data = gm && gm->jsonList ? gm->jsonList->JsonCollectItemDataDic.Find(stage) : nullptr;
  if (!data) return;
  SetText(R_Numtxt, RewardPanel::AmountText(data->reward, data->rewardNum));
  if (engine::ui::Image* icon = R_icon.get()) icon->SetSprite(RewardPanel::RewardSprite(data->reward));
}

void MainPanel::CollectItemReturnPos_Model2() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Used up here: showing the home again (after the heart shop, say) plays nothing twice.
  const Model_2_AfterGameProData d = std::exchange(gm->model_2_AfterGameProData, Model_2_AfterGameProData{});
  // Two sequences would drive the same bars and badge, so a running one gives way to the new one.
  if (startcor != 0) StopCoroutine(startcor);
  startcor = StartCoroutine(AfterLevelSequence(d));
}

// The record is taken by value because the caller's local is gone when the routine resumes.
// Collected items lead to the flight, the collection bar and then the stars; stars alone go
// straight to the star part; with neither, only the start dialog may open.
engine::Routine MainPanel::AfterLevelSequence(Model_2_AfterGameProData d) {
  // The interstitial of a level's end plays first: the player sees the flights and chests after it.
  co_await engine::WaitUntil{[] { return !AdController::FullScreenAdShowing(); }};
  if (d.AddCollectItem != 0) {
    // A lost level or a negative count ends everything here, including the stars and the start
    // dialog.
    if (!d.Iswin || d.AddCollectItem < 0) co_return;
    // The bars start where the level found them.
    const int size = CollectStageSize(d.LastLevel);
    SetText(valuetxt, fmt::format("{}/{}", d.LastLevelCollectItem, size));
    if (engine::ui::Image* bar = Value.get())
      bar->SetFillAmount(static_cast<float>(d.LastLevelCollectItem) / static_cast<float>(size));
    Change_L_icon(d.LastLevel);
    co_await FlyCollectItems(d.AddCollectItem);
    const int c = d.LastLevelCollectItem, g = d.AddCollectItem;
    // Raised before the bar fills, so nothing can be pressed between the full bar and the reward.
    // The reward step lowers it before it waits for the tap.
    if (c + g >= size) Show(NoTouchPanel, true);
    // With 8 of 10 held and 5 gained, the bar runs from 8 to 10, the reward is shown, and the
    // remaining 3 run from 0 in the next stage.
    co_await CollectAnim_Model2(c, size, g);
    if (c + g >= size) {
      co_await CollectItemCompleEvent_Model2(d);
      // The rest goes into the next stage: the bar only fills, one stage change per level.
      if (const int over = c + g - size; over > 0) co_await CollectAnim_Model2(0, CollectStageSize(d.NextLevel), over);
    }
  } else if (d.WinStartNum == 0) {
    if (d.LastLevel != 0 && d.NextLevel != 0) ShowStartiInMainPanel_Model2();
    co_return;
  }

  // The star chest.
  const SaveData& save = SaveData::Instance();
  // Due when the level now stored is a multiple of 7, such as 14, whatever the stars do.
  const bool levelChest = save.CurLevelID % kLevelChestEvery == 0;
  const int c = d.LastLevelStarItem, g = d.WinStartNum;
  SetText(StarBox_Pro_Txt, fmt::format("{}/{}", c, kStarsPerChest));
  if (engine::ui::Image* bar = StarBox_Pro.get()) bar->SetFillAmount(static_cast<float>(c) / kStarsPerChest);
  // Touches are blocked only when a chest will follow; otherwise the player may go on using the
  // home during the star animation.
  if (c + g >= kStarsPerChest || levelChest) Show(NoTouchPanel, true);
  if (engine::GameObject* burst = ef_star.get()) {
    SetText(ef_star_Txt, fmt::format("+{}", g));
    burst->SetActive(true);
    burst->transform().SetLocalScale(glm::vec3(0.2f));
    Tweens::Scale(burst->transform(), 1.0f, 0.45f).SetEase(Ease::OutBack);
    // The shrink ends at 1.05 + 0.35 = 1.4 s, the very time waited below before the burst is
    // hidden.
    Tweens::Scale(burst->transform(), 0.0f, 0.35f).SetDelay(1.05f).SetEase(Ease::InBack);
  }
  co_await WaitSeconds{1.4};
  Show(ef_star, false);
  // Starts with tapped true, so when no star chest opens the level chest is still allowed.
  auto close = std::make_shared<ChestClose>();
  if (c + g < kStarsPerChest) {
    co_await StarAnim(c, kStarsPerChest, g);
  } else {
    // Only the stars up to the chest count here: from 17 with 5 gained, 3 fill the bar and 2 are
    // left over.
    co_await StarAnim(c, kStarsPerChest, kStarsPerChest - c);
    // Lowered before the chest opens, since its panel needs the player's touch to close.
    Show(NoTouchPanel, false);
    const GameManager* gm = GameManager::Instance();
    const DailyRewardData* chest =
        gm && gm->jsonList ? gm->jsonList->JsonStartRewardDataDic.Find(save.LastStarItemLevel) : nullptr;
    SetText(StarBox_Pro_Txt, fmt::format("0/{}", kStarsPerChest));
    if (engine::ui::Image* bar = StarBox_Pro.get()) bar->SetFillAmount(0);
    // The stars left over fill the bar again under the chest; it opens no second chest.
    if (const int over = c + g - kStarsPerChest; over > 0) StartCoroutine(StarAnim(0, kStarsPerChest, over));
    if (chest) co_await OpenChest(UIType::STAR, *chest, close);
  }
  // Leaving the star chest by its cross skips the level chest.
  if (levelChest && close->tapped) {
    Show(NoTouchPanel, false);
    const GameManager* gm = GameManager::Instance();
    if (const DailyRewardData* chest =
            gm && gm->jsonList ? gm->jsonList->JsonLevelRewardDataDic.Find(save.CurLevelItemLevel) : nullptr)
      co_await OpenChest(UIType::LEVELBOX, *chest, std::make_shared<ChestClose>());
  }
  Show(NoTouchPanel, false);
  // The routine is about to end, so its id is dropped and OnHide has nothing stale to stop.
  startcor = 0;
  // The wait on a chest can outlast the home, and the start dialog belongs only on a visible home.
  if (gameObject().activeSelf()) ShowStartiInMainPanel_Model2();
}

// Pops the "+N" badge up at the level label, then shrinks it while it flies to L_icon, 1.5 s in
// all. If one of the needed nodes is missing the flight is skipped and the sequence goes on with
// the bars.
engine::Routine MainPanel::FlyCollectItems(int count) {
  // CollectItemCompleEvent_Model2 waits on this flag. The reset stands before the early return so
  // that a tap left from an earlier reward cannot end that wait at once.
  IsOnceTouchTap = false;
  engine::GameObject* badge = Center_icon.get();
  RectTransform* rect = badge ? badge->GetComponent<RectTransform>() : nullptr;
  RectTransform* home = gameObject().GetComponent<RectTransform>();
  RectTransform* from = RectOf(StartBtnLeveltxt.get());
  RectTransform* to = RectOf(L_icon.get());
  if (!rect || !home || !from || !to) co_return;
  // The label and the icon may sit under different parents, so both points go through canvas
  // coordinates into the home's own space, in which the badge is placed.
  const glm::vec2 start = home->CanvasToLocal(from->LocalToCanvas({0, 0}));
  const glm::vec2 end = home->CanvasToLocal(to->LocalToCanvas({0, 0}));
  const glm::vec2 control = start + glm::vec2(150, 150);
  rect->anchoredPosition = start;
  badge->transform().SetLocalScale(glm::vec3(0.0f));
  if (engine::Transform* t = badge->transform().Find("txt"))
    if (auto* text = t->gameObject().GetComponent<engine::ui::Text>()) text->SetText(fmt::format("+{}", count));
  badge->SetActive(true);
  Tweens::Scale(badge->transform(), 2.0f, 0.5f).SetEase(Ease::OutBack);
  co_await WaitSeconds{0.5};
  Tweens::Scale(badge->transform(), 0.0f, 1.0f);
  // The halves meet at the control point: p = 0.25 is the middle of the first segment, p = 0.5 the
  // control point itself, p = 0.75 the middle of the second.
  Tweens::Float(
      0.0f, 1.0f, 1.0f,
      [rect, start, control, end](float p) {
        // Through the control point: two Catmull-Rom segments, the ends doubled.
        rect->anchoredPosition = p < 0.5f ? CatmullRom(start, start, control, end, p * 2.0f)
                                          : CatmullRom(start, control, end, end, p * 2.0f - 1.0f);
      },
      rect)
      .SetEase(Ease::OutQuad);
  co_await WaitSeconds{1.0};
  badge->SetActive(false);
}

// Runs the bar and its counter together for 1 s and returns when both are through. The target is
// capped, so 8 + 5 of 10 stops at 10 and the caller plays the rest.
engine::Routine MainPanel::CollectAnim_Model2(int currentValue, int maxValue, int increaseValue) {
  const int reached = std::min(currentValue + increaseValue, maxValue);
  if (engine::ui::Image* bar = Value.get())
    UITweens::FillAmount(*bar, static_cast<float>(reached) / static_cast<float>(maxValue), 1.0f);
  Count(valuetxt, currentValue, reached, maxValue, 1.0f, this);
  co_await WaitSeconds{1.0};
}

// Carries the reward icon to the middle, waits for a tap, then swaps in the next reward and sends
// the icon back to its place.
engine::Routine MainPanel::CollectItemCompleEvent_Model2(Model_2_AfterGameProData d) {
  engine::ui::Image* icon = R_icon.get();
  RectTransform* rect = RectOf(icon);
  engine::GameObject* overlay = TapTouchPanel.get();
  auto* shade = overlay ? overlay->GetComponent<engine::ui::Image>() : nullptr;
  if (!icon || !rect || !overlay || !shade) co_return;
  // Starts clear, because the fade below goes from the current alpha up to 0.55.
  shade->color.a = 0;
  overlay->transform().SetLocalScale(glm::vec3(1.1f));
  icon->transform().SetAsLastSibling();
  Tweens::Scale(icon->transform(), 2.5f, 0.7f);
  const glm::vec2 from = rect->anchoredPosition, to = Center_icon_Pos;
  // A straight line with a dip: 4p(1 - p) is 0 at both ends and 1 at p = 0.5, so the icon hangs 50
  // units below the line halfway.
  Tweens::Float(
      0.0f, 1.0f, 1.2f,
      [rect, from, to](float p) {
        rect->anchoredPosition = from + (to - from) * p + glm::vec2(0, -50.0f * 4.0f * p * (1.0f - p));
      },
      rect);
  co_await WaitSeconds{1.2};
  overlay->SetActive(true);
  Show(Tap_To_Con, true);
  icon->transform().SetAsLastSibling();  // over the shade
  UITweens::Fade(*shade, 0.55f, 0.5f);
  // Must come down before the wait below, or the block would swallow the tap that ends it.
  Show(NoTouchPanel, false);
  const int size = CollectStageSize(d.LastLevel);
  // An exact fill, such as 7 + 3 of 10, has no later animation to empty the bar, so it is set to
  // zero here. With items left over, the next CollectAnim_Model2 starts from 0 itself.
  if (d.AddCollectItem == size - d.LastLevelCollectItem) {
    SetText(valuetxt, fmt::format("0/{}", CollectStageSize(d.NextLevel)));
    if (engine::ui::Image* bar = Value.get()) bar->SetFillAmount(0);
  }
  WaitUntil tapped{[this] { return IsOnceTouchTap; }};
  co_await tapped;
  Tweens::Scale(icon->transform(), 0.0f, 0.25f);
  co_await WaitSeconds{0.25};
  // Changed while the icon is scaled to nothing, so the player never sees the pictures switch.
  Change_L_icon(SaveData::Instance().CurCollectItemLevel);
  Tweens::Scale(icon->transform(), 2.5f, 1.0f);
  co_await WaitSeconds{1.0};
  Tweens::Scale(icon->transform(), 1.0f, 0.7f);
  UITweens::AnchorPos(*rect, R_icon_Pos, 0.7f);
  co_await WaitSeconds{0.7};
}

// Only the first tap counts. The flag is set before the shade is looked up, so the waiting routine
// goes on even without one.
void MainPanel::TapTouch() {
  if (IsOnceTouchTap) return;
  IsOnceTouchTap = true;
  Show(Tap_To_Con, false);
  engine::GameObject* overlay = TapTouchPanel.get();
  auto* shade = overlay ? overlay->GetComponent<engine::ui::Image>() : nullptr;
  if (!shade) return;
  // The overlay is switched off only after the fade, which runs beside the icon's own animation.
  UITweens::Fade(*shade, 0.0f, 0.5f).OnComplete([overlay] { overlay->SetActive(false); });
}

// Like the collection bar, capped at the maximum. A bar that gets full fills in 0.5 s, but the
// counter and the wait keep to 1 s.
engine::Routine MainPanel::StarAnim(int currentValue, int maxValue, int increaseValue) {
  const int reached = std::min(currentValue + increaseValue, maxValue);
  const bool full = reached >= maxValue;
  if (engine::ui::Image* bar = StarBox_Pro.get())
    UITweens::FillAmount(*bar, static_cast<float>(reached) / static_cast<float>(maxValue), full ? 0.5f : 1.0f);
  Count(StarBox_Pro_Txt, currentValue, reached, maxValue, 1.0f, this);
  co_await WaitSeconds{1.0};
}

// Shows the reward and returns only when the panel reports its close. The reward lives in this
// routine's frame, so the callback's reference holds during the wait.
engine::Routine MainPanel::OpenChest(UIType chest, DailyRewardData reward, std::shared_ptr<ChestClose> close) {
  UIManager::Instance().ShowPanel<RewardPanel>(chest, false, [&reward, close](RewardPanel* panel) {
    AudioManager::Instance().PlaySound(MusicName::openBox);
    panel->ShowChangeBoxAnimUI(reward.reward, -1, reward.rewardNum);
    // Holds its own share of the close record, so a panel closed after this routine was stopped
    // still writes to live memory.
    panel->onClosed = [close](bool byTap) {
      close->closed = true;
      close->tapped = byTap;
    };
  });
  // Saved before the wait, which lasts as long as the player leaves the chest open.
  DataManager::SaveGameDataToJson();
  WaitUntil done{[close] { return close->closed; }};
  co_await done;
}

// Reads the stored stars rather than the animated bar: 14 stars fill 0.7 of it.
void MainPanel::ShowStarPanelBox() {
  const SaveData& save = SaveData::Instance();
  if (engine::ui::Image* bar = StarBoxPanel_Pro.get())
    bar->SetFillAmount(static_cast<float>(save.CurStarItemLevel_Num) / kStarsPerChest);
  SetText(StarBoxPanel_Pro_Txt, fmt::format("{}/{}", save.CurStarItemLevel_Num, kStarsPerChest));
  Show(StarBoxPanel, true);
}

void MainPanel::ClossStarPanelBox() { Show(StarBoxPanel, false); }

void MainPanel::ShowLevelPanelBox() {
  // On level 14 this names level 21, as a chest due at 14 belongs to the sequence above.
  SetText(LevelBoxPanel_Pro_Txt, fmt::format("Level {}", GetNextMultipleOfTen(SaveData::Instance().CurLevelID)));
  Show(LevelBoxPanel, true);
}

void MainPanel::ClossLevelPanelBox() { Show(LevelBoxPanel, false); }
