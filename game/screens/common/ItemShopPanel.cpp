#include "game/screens/common/ItemShopPanel.h"

#include <array>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/GameManager.h"
#include "game/play/LevelHud.h"

namespace {

// `label` is the name the shop had before it read as words: the video's analytics placement
// keeps it. `skill` is the in-level booster a row adds to (None: a pre-level item).
struct Item {
  std::string ItemShopPanel::*sprite;
  const char* title;
  const char* text;
  const char* label;
  ItemID skill;
};

const std::array<Item, 8> kItems{{
    {&ItemShopPanel::CitieICON, "Magnet", "Pulls three matching items into the bar", "Bulb", ItemID::Magnet},
    {&ItemShopPanel::UndoICON, "Undo", "Puts the last item back on the board", "UNDO", ItemID::Undo},
    {&ItemShopPanel::FanICON, "Shuffle", "Mixes the items on the board", "FAN", ItemID::Fan},
    {&ItemShopPanel::ColdICON, "Freeze", "Stops the clock for a while", "FREEZETIME", ItemID::Freeze},
    {&ItemShopPanel::LightICON, "Lightning", "Start the level with matches already made", "CLAEN", ItemID::None},
    {&ItemShopPanel::SlotICON, "Extra Slot", "Start with an extra slot in the bar", "EXTRA SLOT", ItemID::None},
    {&ItemShopPanel::TimeICON, "Extra Time", "Start with extra time on the clock", "EXTRA TIME", ItemID::None},
    {&ItemShopPanel::LightICON, "Lightning", "Strikes away three matching items", "Lightning", ItemID::Lightning},
}};

bool Offered(int index) { return index >= 1 && index <= static_cast<int>(kItems.size()); }

}  // namespace

void ItemShopPanel::Awake() {
  EventManager<DataEvent>::AddListener(DataEvent::DataRefresh, this, [this](engine::Component*) { RefreshUI(); });
}

void ItemShopPanel::OnShow(bool animation) {
  // Each opening names its item afterwards; until then nothing is on offer.
  ButtonChoose(0);
  ButtonIndex = 0;
  if (Titletxt) Titletxt->SetText("Item Shop");
  if (UIExplantxt) UIExplantxt->SetText("Nothing to buy here right now");
  UIBase::OnShow(animation);
  GameManager* gm = GameManager::Instance();
  if (gm) gm->CanClickGameEmoji = false;
  // The level's clock stands while the player shops (or watches the shop's video), as in the
  // pause; only a clock that was running, so a freeze or a guide keeps its own hold.
  LevelHud* hud = gm && gm->LevelInPlay() ? gm->gameSceneUI_Model_2 : nullptr;
  stoppedClock_ = hud && hud->CountdownRunning();
  if (stoppedClock_) {
    hud->RememberPauseTime();
    hud->StopCountdown();
  }
}

void ItemShopPanel::OnHide(bool animation) {
  UIBase::OnHide(animation);
  // Taps come back only to a level that is being played: not to a decided one (the level-end
  // panel opens the shop too), nor under a guide still waiting for its button.
  GameManager* gm = GameManager::Instance();
  const bool inPlay = gm && gm->Mode_2 && gm->Mode_2->activeInHierarchy() && gm->LevelInPlay();
  if (inPlay) gm->CanClickGameEmoji = true;
  if (stoppedClock_ && inPlay && gm->gameSceneUI_Model_2)
    gm->gameSceneUI_Model_2->InitializeTimer(gm->gameSceneUI_Model_2->PauseTime());
  stoppedClock_ = false;
}

void ItemShopPanel::RefreshUI() {
  if (CoinTxt) CoinTxt->SetText(std::to_string(SaveData::Instance().coin));
  for (engine::ui::Button* b : {CoinButton, VideoButton})
    if (b) b->interactable = Offered(ButtonIndex);
}

void ItemShopPanel::ButtonChoose(int index) {
  if (Offered(index)) {
    const Item& item = kItems[static_cast<std::size_t>(index - 1)];
    if (icon) {
      icon->SetSprite(this->*item.sprite);
      icon->gameObject().SetActive(true);
    }
    if (Titletxt) Titletxt->SetText(item.title);
    if (UIExplantxt) UIExplantxt->SetText(item.text);
    ButtonIndex = index;
  } else if (icon) {
    icon->gameObject().SetActive(false);
  }
  RefreshUI();
}

bool ItemShopPanel::GrantItem(int index) {
  if (!Offered(index)) return false;
  SaveData& save = SaveData::Instance();
  if (const ItemID skill = kItems[static_cast<std::size_t>(index - 1)].skill; skill != ItemID::None) {
    const int slot = SkillSlot(skill);
    save.Skill_ID_Num[static_cast<std::size_t>(slot)] += 1;
    DataManager::SaveSkillItem(slot);
    return true;
  }
  int& count = index == 5   ? save.ProSkill_Light_ItemNum
               : index == 6 ? save.ProSkill_Gird8_ItemNum
                            : save.ProSkill_Clock_ItemNum;
  count += 1;
  DataManager::SaveProSkillItem();
  return true;
}

void ItemShopPanel::Granted() {
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
  UIManager::Instance().HidePanel(UIType::ITEMSHOP);
}

void ItemShopPanel::CoinBuy() {
  if (!Offered(ButtonIndex)) return;  // nothing offered: nothing charged
  SaveData& save = SaveData::Instance();
  if (save.coin < kPrice) {
    UIManager::Instance().ShowTip("Lack of coins!", kTipTime);
    return;
  }
  save.coin -= kPrice;
  GrantItem(ButtonIndex);
  Granted();
  DataManager::SaveGameDataToJson();
}

void ItemShopPanel::WathGetReward() {
  if (!Offered(ButtonIndex)) return;
  AdController* ads = AdController::Instance();
  if (!ads) {
    spdlog::warn("item shop: no ad service to show a video");
    return;
  }
  const std::string label = kItems[static_cast<std::size_t>(ButtonIndex - 1)].label;
  // The item is fixed when the video is asked for: reopening the shop meanwhile changes nothing.
  const int index = ButtonIndex;
  ads->ShowRewardAd(
      [self = engine::WeakRef<ItemShopPanel>(this), index](bool success, AdType) {
        if (!success || !self) return;
        GrantItem(index);
        self->Granted();
      },
      analytics::ItemShop(label), "");
}

void ItemShopPanel::ClossBtn() {
  AudioManager::Instance().PlaySound(MusicName::swipeOut);
  UIManager::Instance().HidePanel(UIType::ITEMSHOP);
}
