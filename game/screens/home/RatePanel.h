#pragma once
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"
#include "game/core/UIManager.h"

// The rating prompt, in two forms: the plain one the home's rating button opens (five stars and
// "not now"), and the exit form the back key opens on the home (leave the game, the stars until
// the player has rated, and the cross-promotion tiles).
class RatePanel : public UIBase, public ExitPrompt {
 public:
  static constexpr float kNotNowFade = 3.0f;

  std::array<std::string, 2> starsSp;  // empty star, full star
  std::array<engine::WeakRef<engine::ui::Image>, 5> starsBtn;
  engine::WeakRef<engine::GameObject> rateNode, adNode, adExitNode;
  engine::WeakRef<engine::GameObject> exitForm;  // the exit form's own title and leave button
  engine::WeakRef<engine::ui::Button> closeBtn, ExitButton, NotNowButton;
  engine::WeakRef<engine::ui::Text> exitText, notText;
  engine::WeakRef<engine::GameObject> cancelObj;
  int starNum = 1;
  bool isExit = false;
  bool isCanKeyBack = true;

  void SetIsExit(bool value) override;
  void StarTouch(int num);
  void RateUs();
  void CloseClick();
  void NoNowClick();
  // Leaves the game, after the save.
  void Exit();
  void AndroidKeyBack() override;
  void OnHide(bool animation) override;

 private:
  void OfferStars(engine::GameObject* form);
  void SetStar(int index, bool full);
  void Close();
};
