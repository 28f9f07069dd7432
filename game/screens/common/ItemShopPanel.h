#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/UIBase.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The item shop: one booster at a time, with its picture, name and explanation, for 80 coins or
// a rewarded video. Opened on the booster the player just tried to use without owning any.
class ItemShopPanel : public UIBase {
 public:
  static constexpr int kPrice = 80;
  static constexpr float kTipTime = 1.5f;

  // Sprite names of the items (the lightning's serves its pre-level and in-level rows).
  std::string CitieICON, ColdICON, FanICON, UndoICON, LightICON, SlotICON, TimeICON;
  engine::ui::Image* icon = nullptr;
  engine::ui::Text* UIExplantxt = nullptr;
  engine::ui::Text* Titletxt = nullptr;
  int ButtonIndex = 0;  // 1 ... 8; 0 while the shop offers nothing
  // The player's coins, and the two buy buttons (off while nothing is offered).
  engine::ui::Text* CoinTxt = nullptr;
  engine::ui::Button* CoinButton = nullptr;
  engine::ui::Button* VideoButton = nullptr;

  void OnShow(bool animation) override;
  void OnHide(bool animation) override;
  void RefreshUI() override;
  void AndroidKeyBack() override { ClossBtn(); }

  void ButtonChoose(int index);
  void CoinBuy();
  void WathGetReward();
  void ClossBtn();

 protected:
  void Awake() override;

 private:
  // One more of item `index`, stored. False for no item.
  static bool GrantItem(int index);
  void Granted();
  bool stoppedClock_ = false;  // the level's clock was running when the shop opened
};
