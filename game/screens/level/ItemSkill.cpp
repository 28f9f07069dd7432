/*
 * Runs one booster button: its locked or open look, its stock, and the press that spends a
 * booster. A level start locks the button, then refreshes it from the save if the level has
 * reached unlockLevel; later data refreshes repeat that last step. A press with no stock leads to
 * the item shop. Otherwise CanFire must agree before Fire posts the booster's event, and only then
 * is the stock lowered and saved. Both hand over to their heap versions under that mode's HUD. num
 * mirrors the saved stock, and IsKillDd marks a booster as busy.
 */
#include "game/screens/level/ItemSkill.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/SkillHandler_Model_2.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/common/ItemShopPanel.h"

namespace {

constexpr float kLockScale = 0.5f;
constexpr const char* kNoUndo = "No items to undo.";
constexpr const char* kNoSpace = "No Space To Use";

}  // namespace

const char* ItemSkill::IconSprite(ItemID id) {
  switch (id) {
    case ItemID::Freeze: return "game_ui_prop_snow";
    case ItemID::Fan: return "game_ui_prop_rotate";
    case ItemID::Magnet: return "game_ui_prop_bulb";
    case ItemID::Undo: return "game_ui_prop_back";
    // Its own picture, so it is not mistaken for the undo.
    case ItemID::Lightning: return "game_ui_prop_light";
    // Null means no icon: ReshUIBtn then leaves the lock picture in place and IsOpenSkill false.
    default: return nullptr;
  }
}

int ItemSkill::ShopIndex(ItemID id) {
  switch (id) {
    case ItemID::Freeze: return 4;
    case ItemID::Fan: return 3;
    case ItemID::Magnet: return 1;
    case ItemID::Undo: return 2;
    case ItemID::Lightning: return 8;
    default: return 0;
  }
}

void ItemSkill::Awake() {
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this,
                                            [this](engine::Component*) { InitData(); });
  // The level check matters here: without it, any data refresh would unlock a button the player
  // has not reached yet.
  EventManager<DataEvent>::AddListener(DataEvent::DataRefresh, this, [this](engine::Component*) {
    if (SaveData::Instance().CurLevelID >= unlockLevel) ReshUIBtn();
  });
  // Both modes use this one handler; the split happens inside CanFire and Fire.
  if (engine::ui::Button* b = Btn()) b->onClick.AddListener([this] { UseItem_Model2(); });
}

engine::GameObject* ItemSkill::Child(const char* path) const {
  engine::Transform* t = transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

engine::ui::Button* ItemSkill::Btn() const {
  engine::GameObject* go = Child("btn");
  return go ? go->GetComponent<engine::ui::Button>() : nullptr;
}

engine::ui::Image* ItemSkill::Icon() const {
  engine::GameObject* go = Child("btn/icon");
  return go ? go->GetComponent<engine::ui::Image>() : nullptr;
}

void ItemSkill::SetBadgeText(int value) const {
  engine::GameObject* go = Child("btn/numicon/txt");
  if (auto* text = go ? go->GetComponent<engine::ui::Text>() : nullptr) text->SetText(std::to_string(value));
}

// The two badges exclude each other: the number for a stock, the plus for none.
void ItemSkill::ShowBadges() {
  if (engine::GameObject* badge = Child("btn/numicon")) badge->SetActive(num != 0);
  if (engine::GameObject* add = Child("btn/add")) add->SetActive(num == 0);
}

void ItemSkill::InitData() {
  IsKillDd = false;
  IsOpenSkill = false;
  // A delay left running would clear IsKillDd in the middle of the new level's busy window. Since
  // the stopped delay can no longer clear the flag, it is reset by hand above.
  StopAllCoroutines();  // a busy window of the last level ends with it
  if (engine::ui::Image* icon = Icon()) {
    icon->transform().SetLocalScale(glm::vec3(kLockScale));
    icon->SetSprite(kLockSprite);
  }
  if (engine::GameObject* badge = Child("btn/numicon")) badge->SetActive(false);
  if (engine::GameObject* add = Child("btn/add")) add->SetActive(false);
  if (engine::ui::Button* b = Btn()) b->interactable = false;
  if (SaveData::Instance().CurLevelID >= unlockLevel) ReshUIBtn();
}

void ItemSkill::ReshUIBtn() {
  const SaveData& save = SaveData::Instance();
  // The save is the source of the stock, so a num that was changed without being written back is
  // lost here.
  num = save.Skill_ID_Num[static_cast<std::size_t>(SkillSlot(itemID))];
  if (engine::ui::Button* b = Btn()) b->interactable = true;
  if (const char* sprite = IconSprite(itemID)) {
    if (engine::ui::Image* icon = Icon()) {
      icon->SetSprite(sprite);
      icon->transform().SetLocalScale(glm::vec3(1.0f));
    }
    IsOpenSkill = true;
    ShowBadges();
    SetBadgeText(num);
  }
  // The guide gives its booster's first use: the badge promises it before the guide runs.
  if (!engine::Prefs::HasKey(keys::LevelGuide(unlockLevel)) && unlockLevel >= save.CurLevelID) SetBadgeText(1);
}

// Checks without spending anything. The order decides what the player sees: the undo tip comes
// before the busy check, the magnet's tip after it.
bool ItemSkill::CanFire() const {
  if (OnHeapHud()) return CanFire_Model1();
  GameManager* gm = GameManager::Instance();
  Store_Model_2* tray = gm ? gm->StoreModel2 : nullptr;
  SkillHandler_Model_2* skills = gm ? gm->skillHandler_Model_2 : nullptr;
  if (itemID == ItemID::Undo) {
    // The last move must still exist: an entry already marked IsDestory cannot be taken back.
    const bool nothing = !tray || tray->EemojiList.empty() || tray->Last_emoji_Model_2.empty() ||
                         tray->Last_emoji_Model_2.back()->IsDestory;
    if (nothing) {
      UIManager::Instance().ShowTip(kNoUndo, kTipTime);
      return false;
    }
  }
  if (IsKillDd) return false;
  if (itemID == ItemID::Magnet && (!skills || !skills->Skill_Citie_IfCanUse_Model_2())) {
    UIManager::Instance().ShowTip(kNoSpace, kTipTime);
    return false;
  }
  // Nothing left to take: the booster would act on no kind at all.
  if ((itemID == ItemID::Magnet || itemID == ItemID::Lightning) && (!skills || skills->SkillChoice_Model_2()[0] == 0))
    return false;
  return true;
}

// Assumes CanFire has agreed. The busy flag is up while the event is posted; all boosters but
// Freeze drop it again before returning.
void ItemSkill::Fire() {
  if (OnHeapHud()) {
    Fire_Model1();
    return;
  }
  IsKillDd = true;
  AudioManager& audio = AudioManager::Instance();
  switch (itemID) {
    case ItemID::Freeze:
      audio.PlaySound(MusicName::freeze);
      EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Cold_Model_2, this);
      // Freeze returns early and keeps the flag up for 15 seconds, so a second freeze in that time
      // is refused and costs nothing.
      StartCoroutine(DelayToInvoke::DelayToInvokeDo([this] { IsKillDd = false; }, kColdBusy));
      return;
    case ItemID::Fan:
      audio.PlaySound(MusicName::blow);
      EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Change_Model_2, this);
      break;
    case ItemID::Magnet:
      audio.PlaySound(MusicName::bulb);
      EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Citie_Model_2, this);
      break;
    case ItemID::Undo:
      audio.PlaySound(MusicName::cancel);
      EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Back_Model_2, this);
      break;
    case ItemID::Lightning:
      audio.PlaySound(MusicName::cancel);
      EventManager<Skill_Model_2, int>::PostNotification(Skill_Model_2::Skill_Light_Model_2, this, 0);
      break;
    default: break;
  }
  IsKillDd = false;
}

// Handles a press from start to end. An empty stock opens the shop before CanUseSkill is looked
// at, so the shop can be reached even while boosters are closed.
void ItemSkill::UseItem_Model2() {
  if (num == 0) {
    ShowBadges();
    const int index = ShopIndex(itemID);
    // The index is captured by value because the callback receives the panel and may run after
    // this function has returned.
    UIManager::Instance().ShowPanel(UIType::ITEMSHOP, false, [index](UIBase* panel) {
      if (auto* shop = dynamic_cast<ItemShopPanel*>(panel)) shop->ButtonChoose(index);
    });
  }
  const GameManager* gm = GameManager::Instance();
  if (num <= 0 || itemID == ItemID::None || !gm || !gm->CanUseSkill) return;
  // A refusal leaves here, before the stock is touched.
  if (!CanFire()) return;
  Fire();
  num -= 1;
  // Must precede SaveSkillItem, which is told only the slot and not the new count.
  SaveData::Instance().Skill_ID_Num[static_cast<std::size_t>(SkillSlot(itemID))] = num;
  DataManager::SaveSkillItem(SkillSlot(itemID));
  ShowBadges();
  SetBadgeText(num);
}

// Stores the whole gift before using one. From a stock of 0 with count 4, the save first holds 4,
// then 3 once the booster has fired; if the press is refused, all 4 remain.
void ItemSkill::GuideGift(int count) {
  if (itemID == ItemID::None) return;
  num += count;
  SaveData::Instance().Skill_ID_Num[static_cast<std::size_t>(SkillSlot(itemID))] = num;
  DataManager::SaveSkillItem(SkillSlot(itemID));
  UseItem_Model2();
}
