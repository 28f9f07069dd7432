/*
 * Draws a pre-level booster toggle by switching its child nodes on and off, and spends the chosen
 * boosters. Nothing is remembered here: the caller owns the count and the chosen flag and passes
 * them in each time. SetUp gives the first look, Refresh redraws it from the caller's values, and
 * Press changes the flag that TakeChosen later turns into the next level's boosters.
 */
#include "game/screens/common/BoosterToggle.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"
#include "game/core/PanelNodes.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/screens/common/ItemShopPanel.h"

namespace booster_toggle {

namespace {

void Show(engine::GameObject* toggle, const char* path, bool on) {
  panel_nodes::Show(panel_nodes::Child(toggle, path), on);
}

void SetBadge(engine::GameObject* toggle, int count) {
  engine::GameObject* badge = panel_nodes::Child(toggle, "lock/add/txt");
  if (auto* text = badge ? badge->GetComponent<engine::ui::Text>() : nullptr) text->SetText(std::to_string(count));
}

}  // namespace

// Leaves "lock/buy" as it was; only Refresh switches that node.
void SetUp(engine::GameObject* toggle, bool unlocked, int count) {
  Show(toggle, "unlock", !unlocked);
  Show(toggle, "lock", unlocked);
  SetBadge(toggle, count);
  Show(toggle, "lock/add", true);
  Show(toggle, "lock/ready", false);
}

void Refresh(engine::GameObject* toggle, int count, bool chosen) {
  if (count != 0) {
    Show(toggle, "lock/buy", false);
    SetBadge(toggle, count);
    Show(toggle, "lock/add", !chosen);
    Show(toggle, "lock/ready", chosen);
  } else {
    Show(toggle, "lock/add", false);
    Show(toggle, "lock/buy", true);
  }
}

void Press(engine::GameObject* toggle, bool& chosen, int count, int shopItem) {
  if (count <= 0) {
    UIManager::Instance().ShowPanel<ItemShopPanel>(UIType::ITEMSHOP, false,
                                                   [shopItem](ItemShopPanel* shop) { shop->ButtonChoose(shopItem); });
    return;
  }
  // `chosen` still holds the old state in these two calls, so the flip has to stay below them.
  Show(toggle, "lock/add", chosen);
  Show(toggle, "lock/ready", !chosen);
  chosen = !chosen;
  AudioManager::Instance().PlaySound(MusicName::tap);
}

Model_2_ReadyStartProGame TakeChosen(bool clockChosen, bool lightChosen) {
  SaveData& save = SaveData::Instance();
  Model_2_ReadyStartProGame ready;
  // At most one of each is taken: a chosen booster with 3 in stock gives 1 and leaves 2, and with
  // 0 in stock gives 0, so the subtraction can't push a count below zero.
  ready.ReadyClockNum = clockChosen && save.ProSkill_Clock_ItemNum > 0 ? 1 : 0;
  ready.ReadyLightNum = lightChosen && save.ProSkill_Light_ItemNum > 0 ? 1 : 0;
  save.ProSkill_Clock_ItemNum -= ready.ReadyClockNum;
  save.ProSkill_Light_ItemNum -= ready.ReadyLightNum;
  DataManager::SaveProSkillItem();
  return ready;
}

}  // namespace booster_toggle
