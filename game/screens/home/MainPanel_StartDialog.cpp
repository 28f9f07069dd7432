// The home's start dialog: the win-streak display, the pre-level booster toggles, and the level
// start that takes the boosters and a heart.
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"
#include "game/core/PanelNodes.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/screens/common/BoosterToggle.h"
#include "game/screens/common/ItemShopPanel.h"
#include "game/screens/home/MainPanel.h"
#include "game/screens/level/LevelFlow.h"

namespace {

using panel_nodes::Child;
using panel_nodes::Show;

constexpr float kDialogPopTime = 0.3f;

}  // namespace

bool MainPanel::StartPanelOpen() const {
  const engine::GameObject* dialog = StartPanel.get();
  return dialog && dialog->activeSelf();
}

// The mode is stored before the dialog opens, and it is StatisticsReadyProSkill_Model2 that reads
// it at the start. A press while the dialog is already open still changes the mode and plays the
// sound, so the last mode pressed is the one that starts.
void MainPanel::Mode2_StartGame() {
  startMode_ = 2;
  ShowStartiInMainPanel_Model2();
  AudioManager::Instance().PlaySound(MusicName::swipeIn);
}

void MainPanel::Mode1_StartGame() {
  startMode_ = 1;
  ShowStartiInMainPanel_Model2();
  AudioManager::Instance().PlaySound(MusicName::swipeIn);
}

void MainPanel::ShowStartiInMainPanel_Model2() {
  engine::GameObject* dialog = StartPanel.get();
  // An open dialog is left alone: running the rest again would clear the boosters the player has
  // already chosen and restart the pop.
  if (!dialog || dialog->activeSelf()) return;
  dialog->SetActive(true);
  if (engine::GameObject* box = Child(dialog, "box")) {
    box->transform().SetLocalScale(glm::vec3(0.6f));
    engine::Tweens::Scale(box->transform(), 1.0f, kDialogPopTime).SetEase(engine::Ease::OutBack);
  }
  InitCurrayalData();
  // This must come before ReshBuyItemUI, which draws the toggles from the flags that are cleared
  // here.
  InitStartPanelData();
  ReshBuyItemUI();
}

// The chosen flags are left as they are; InitStartPanelData clears them at the next opening.
void MainPanel::ClossStartPanel_Model2() { Show(StartPanel.get(), false); }

void MainPanel::ShowRoyalPanel_Model2() { Show(royalpanel.get(), true); }

void MainPanel::ClossRoyalPanel_Model2() { Show(royalpanel.get(), false); }

// Everything is switched off first, so a streak that was lost or has changed leaves no old step
// lit. A streak of zero or less stays in that empty state.
void MainPanel::InitCurrayalData() {
  const int streak = SaveData::Instance().CurRoyalRushLevel;
  if (engine::GameObject* steps = select.get())
    for (engine::Transform* step : steps->transform().children()) step->gameObject().SetActive(false);
  if (engine::ui::Image* fill = royalfill.get()) fill->SetFillAmount(0.0f);
  if (streak <= 0) return;
  const int shown = std::min(streak, kMaxStreak);
  // The step nodes are found by name, the streak number itself: a streak of 2 lights the child
  // "2". Streaks above kMaxStreak light the last step and fill the bar completely.
  Show(Child(select.get(), std::to_string(shown).c_str()), true);
  // The cast keeps this from being an integer division, which would give 0 for each streak below
  // the maximum.
  if (engine::ui::Image* fill = royalfill.get()) fill->SetFillAmount(static_cast<float>(shown) / kMaxStreak);
}

void MainPanel::InitStartPanelData() {
  const SaveData& save = SaveData::Instance();
  Gird_Clock_Btn_Use = Gird_Grid8_Btn_Use = Gird_Light_Btn_Use = false;
  booster_toggle::SetUp(Gird_Clock_Btn.get(), save.CurLevelID >= SaveData::NeedClockLevel, save.ProSkill_Clock_ItemNum);
  booster_toggle::SetUp(Gird_Light_Btn.get(), save.CurLevelID >= SaveData::NeedLightLevel, save.ProSkill_Light_ItemNum);
  const bool streakOpen = save.CurLevelID >= SaveData::NeedRoyalLevel;
  // Exactly one of the two children is visible: "unlock" below NeedRoyalLevel, "lock" from that
  // level on.
  Show(Child(Rushobj.get(), "unlock"), !streakOpen);
  Show(Child(Rushobj.get(), "lock"), streakOpen);
}

void MainPanel::ReshBuyItemUI() {
  const SaveData& save = SaveData::Instance();
  booster_toggle::Refresh(Gird_Clock_Btn.get(), save.ProSkill_Clock_ItemNum, Gird_Clock_Btn_Use);
  booster_toggle::Refresh(Gird_Light_Btn.get(), save.ProSkill_Light_ItemNum, Gird_Light_Btn_Use);
}

// Index 0 is the clock and 2 the light. Index 1 toggles nothing: it opens the item shop, and only
// when its stock is empty. Other values are ignored.
void MainPanel::ClickGird_Btn(int index) {
  const SaveData& save = SaveData::Instance();
  if (index == 1) {
    if (save.ProSkill_Gird8_ItemNum <= 0)
      UIManager::Instance().ShowPanel<ItemShopPanel>(UIType::ITEMSHOP, false,
                                                     [](ItemShopPanel* shop) { shop->ButtonChoose(6); });
    return;
  }
  if (index != 0 && index != 2) return;
  const bool clock = index == 0;
  // A locked toggle shows only its unlock level.
  if (save.CurLevelID < (clock ? SaveData::NeedClockLevel : SaveData::NeedLightLevel)) return;
  if (clock)
    booster_toggle::Press(Gird_Clock_Btn.get(), Gird_Clock_Btn_Use, save.ProSkill_Clock_ItemNum, 7);
  else
    booster_toggle::Press(Gird_Light_Btn.get(), Gird_Light_Btn_Use, save.ProSkill_Light_ItemNum, 5);
}

void MainPanel::StatisticsReadyProSkill_Model2() {
  GameManager* gm = GameManager::Instance();
  // Without a manager there is nowhere to put the boosters, so the method leaves before TakeChosen
  // and nothing is taken.
  if (!gm) return;
  Model_2_ReadyStartProGame ready = booster_toggle::TakeChosen(Gird_Clock_Btn_Use, Gird_Light_Btn_Use);
  // The win streak's boosters are free: they come on top and are never taken from the stock.
  const int streak = std::clamp(SaveData::Instance().CurRoyalRushLevel, 0, kMaxStreak);
  // Both counts grow whether or not their toggle was chosen: a streak of 2 adds 2 clocks and 2
  // lights. The clamp keeps a negative stored streak from reducing what the player chose.
  ready.ReadyClockNum += streak;
  ready.ReadyLightNum += streak;
  // The chosen mode's level gets them; the other's record is emptied.
  gm->PlayMode = startMode_;
  gm->model_2_ReadyStartProGame = startMode_ == 2 ? ready : Model_2_ReadyStartProGame{};
  gm->model_1_ReadyStartProGame =
      startMode_ == 1 ? Model_1_ReadyStartProGame{ready.ReadyClockNum, ready.ReadyLightNum, ready.ReadyGird8Num}
                      : Model_1_ReadyStartProGame{};
  // The choice is used up here, so a second start cannot take the same boosters again.
  Gird_Clock_Btn_Use = Gird_Light_Btn_Use = false;
}

void MainPanel::StartPanelbtn_Model2() {
  // The boosters are taken before the heart check: without a heart they stay spent.
  StatisticsReadyProSkill_Model2();
  // The dialog closes whether or not the level starts; on failure the player is back on the home,
  // which is hidden only on success.
  ClossStartPanel_Model2();
  if (level_flow::PlayCurrentLevel(true)) {
    // The flag lets ReturnRemainderCD run on the first successful start only, not on later ones
    // from this panel.
    if (!InGameFirst_Click) {
      GamePlayController::ReturnRemainderCD();
      InGameFirst_Click = true;
    }
    // Written after the level start, so the label shows the hearts as that call left them.
    if (HPText) HPText->SetText(std::to_string(SaveData::Instance().CurrentEnergy));
    UIManager::Instance().HidePanel(UIType::MAIN, true);
  }
  // Saved on both outcomes, because the boosters may have left the stock even when no level
  // started.
  DataManager::SaveGameDataToJson();
}
