#pragma once
#include "engine/core/Component.h"
#include "game/data/StoredKeys.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// One booster button of the HUD: locked below its level, its stock on a badge (or a "get more"
// badge when empty), and a press that spends one and fires the booster, or opens the item shop.
// Children by name: "btn" (the button), "btn/icon", "btn/numicon" with "btn/numicon/txt", and
// "btn/add".
class ItemSkill : public engine::Component {
 public:
  static constexpr float kColdBusy = 15.0f;
  static constexpr float kTipTime = 1.5f;
  static constexpr const char* kLockSprite = "game_ui_icon_lock01";

  bool IsOpenSkill = false;
  int num = 0;
  bool IsKillDd = false;
  int unlockLevel = 0;
  ItemID itemID = ItemID::None;

  // Level start: locked look, then the refresh when the level reaches the button.
  void InitData();
  void ReshUIBtn();
  // The press in the stacked-frame mode.
  void UseItem_Model2();
  // The booster guide's gift: `count` more, stored, and one used at once.
  void GuideGift(int count);

  // The icon of a booster: the atlas sprite its button shows.
  static const char* IconSprite(ItemID id);
  // The item shop's row for a booster (0: none).
  static int ShopIndex(ItemID id);

 protected:
  void Awake() override;

 private:
  // False (with the tip when the player must be told) when the booster cannot act now.
  bool CanFire() const;
  void Fire();
  // The same for a button of the heap mode's HUD (ItemSkill_Model1.cpp).
  bool OnHeapHud() const;
  bool CanFire_Model1() const;
  void Fire_Model1();
  void ShowBadges();
  engine::ui::Button* Btn() const;
  engine::ui::Image* Icon() const;
  engine::GameObject* Child(const char* path) const;
  void SetBadgeText(int value) const;
};
