#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"

// The chest-opening panel. One class serves the daily chest (REWARD), the star chest (STAR) and
// the level chest (LEVELBOX): the chest shakes open, the rewards grow out of it, and a tap closes
// it once the opening is over. The rewards were paid before it opens; it only shows them.
class RewardPanel : public UIBase {
 public:
  static constexpr float kSingleShowsAt = 1.0f, kPairShowsAt = 0.7f;

  engine::WeakRef<engine::Transform> BoxAnim;  // the chest
  engine::WeakRef<engine::Transform> Glow;     // the light that turns behind the open chest
  // A single reward, and the pair of coins (left) and reward (right); each has a child text "txt".
  engine::WeakRef<engine::ui::Image> one_IMG, two_IMG_L, two_IMG_R;
  engine::WeakRef<engine::GameObject> taptxt;
  engine::WeakRef<engine::ui::Button> TapButton, ExitButton;
  bool Is_Can_ClossReward = false;
  // Seconds from the start of the opening to the moment a tap may close the panel.
  float openSeconds = 1.5f;
  // Told how the panel closed: true by the tap after the opening, false by the exit button.
  // The opener sets it right after showing the panel; a close clears it.
  std::function<void(bool tapped)> onClosed;

  void OnShow(bool animation) override;
  // Opens the chest on reward code `one` x `onenum`; `two` -1 shows it alone, otherwise the coins
  // `twonum` beside it.
  void ShowChangeBoxAnimUI(int one, int two, int onenum, int twonum = 0);
  void Click_ClossPanel();
  void ButtonExit();

  // The atlas sprite of reward code 1 ... 10 (the coin for anything else).
  static const char* RewardSprite(int code);
  // What a reward's amount reads: "x3", or for infinite hearts (code 2) their own duration.
  static std::string AmountText(int code, int amount);

 private:
  void ShowReward(engine::ui::Image* image, const char* sprite, const std::string& amount, float first, float rest);
  void Close(bool tapped);
};
