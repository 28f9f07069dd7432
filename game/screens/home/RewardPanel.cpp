/*
 * Plays the chest opening and shows rewards that it does not pay itself. OnShow brings the panel
 * back to a closed chest, then ShowChangeBoxAnimUI starts the tweens and two timers, one for the
 * rewards and one that allows the closing tap. The opener must call it after the show, since
 * OnShow stops all coroutines and clears onClosed. Both ways out meet in Close.
 */
#include "game/screens/home/RewardPanel.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/core/AudioManager.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"

using engine::Ease;
using engine::Tweens;
using engine::ui::UITweens;

namespace {

// Zero scale is the starting point from which ShowReward grows the image.
void Reset(engine::ui::Image* image) {
  if (!image) return;
  image->color.a = 0;
  image->transform().SetLocalScale(glm::vec3(0.0f));
  image->gameObject().SetActive(false);
}

}  // namespace

const char* RewardPanel::RewardSprite(int code) {
  // The icon of what SaveRewardData pays for the code.
  static constexpr std::array<const char*, 10> kSprites{
      "game_ui_prop_coin", "game_ui_prop_heart", "game_ui_prop_snow",  "game_ui_prop_rotate", "game_ui_prop_bulb",
      "game_ui_prop_back", "game_ui_prop_light", "game_ui_prop_clock", "game_ui_prop_bulb",   "game_ui_prop_light"};
  // Codes start at 1 and the table at 0: code 8 reads entry 7, the clock, while 0 or 11 falls back
  // to the coin.
  return code >= 1 && code <= 10 ? kSprites[code - 1] : kSprites[0];
}

std::string RewardPanel::AmountText(int code, int amount) {
  if (code != 2) return fmt::format("x{}", amount);
  // Infinite hearts come in minutes.
  if (amount < 60) return fmt::format("{:02}:00", amount);
  // Hours appear only from 60 minutes on: 45 reads "45:00" and 90 reads "1:30:00".
  return fmt::format("{}:{:02}:00", amount / 60, amount % 60);
}

void RewardPanel::OnShow(bool animation) {
  UIBase::OnShow(animation);
  Is_Can_ClossReward = false;
  onClosed = nullptr;
  AudioManager::Instance().PlaySound(MusicName::swipeIn);
  for (const auto* image : {&one_IMG, &two_IMG_L, &two_IMG_R}) Reset(image->get());
  if (engine::GameObject* hint = taptxt.get()) hint->SetActive(false);
  if (engine::Transform* chest = BoxAnim.get()) {
    Tweens::Kill(chest);
    chest->SetLocalScale(glm::vec3(1.0f));
    chest->SetLocalEulerAngles(glm::vec3(0.0f));
  }
  if (engine::Transform* glow = Glow.get()) {
    // The glow turns in an endless loop, so it runs until it is killed here.
    Tweens::Kill(glow);
    glow->gameObject().SetActive(false);
  }
  // Timers of an earlier opening would otherwise show its rewards or allow the tap too soon.
  StopAllCoroutines();
}

void RewardPanel::ShowChangeBoxAnimUI(int one, int two, int onenum, int twonum) {
  // `two` serves only as this switch; the number of coins shown comes from `twonum`.
  const bool single = two == -1;
  // The opening: a shake, then the lid pops with a bounce.
  if (engine::Transform* chest = BoxAnim.get()) {
    // Eight swings of 0.09 s take 0.72 s, so the shake is over before the pop begins at 0.75 s.
    Tweens::RotateLocal(*chest, {0, 0, 9}, 0.09f).SetLoops(8, engine::LoopType::Yoyo);
    Tweens::Scale(*chest, 1.18f, 0.18f).SetDelay(0.75f).SetEase(Ease::OutQuad).SetLoops(2, engine::LoopType::Yoyo);
  }
  StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [this] {
        if (engine::GameObject* hint = taptxt.get()) hint->SetActive(true);
        Is_Can_ClossReward = true;
        if (engine::Transform* glow = Glow.get()) {
          glow->gameObject().SetActive(true);
          // FastBeyond360 makes this a full turn; by the shortest way, -360 degrees would be no
          // movement at all.
          Tweens::RotateLocal(*glow, {0, 0, -360}, 6.0f, engine::RotateMode::FastBeyond360)
              .SetEase(Ease::Linear)
              .SetLoops(-1);
        }
      },
      openSeconds));
  StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [this, single, one, onenum, twonum] {
        if (single) {
          ShowReward(one_IMG.get(), RewardSprite(one), AmountText(one, onenum), 0.84f, 0.7f);
        } else {
          ShowReward(two_IMG_R.get(), RewardSprite(one), AmountText(one, onenum), 0.98f, 0.84f);
          ShowReward(two_IMG_L.get(), RewardSprite(1), AmountText(1, twonum), 0.98f, 0.84f);
        }
      },
      single ? kSingleShowsAt : kPairShowsAt));
}

void RewardPanel::ShowReward(engine::ui::Image* image, const char* sprite, const std::string& amount, float first,
                             float rest) {
  if (!image) return;
  image->gameObject().SetActive(true);
  image->SetSprite(sprite);
  image->color.a = 1;
  if (engine::Transform* t = image->transform().Find("txt"))
    if (auto* text = t->gameObject().GetComponent<engine::ui::Text>()) text->SetText(amount);
  engine::Transform& t = image->transform();
  // The image overshoots to `first` and then settles at `rest`, for a single reward 0.84 and then
  // 0.7.
  Tweens::Scale(t, first, 0.3f).SetEase(Ease::OutBack).OnComplete([&t, rest] { Tweens::Scale(t, rest, 0.2f); });
}

void RewardPanel::Click_ClossPanel() {
  if (!Is_Can_ClossReward) return;
  // Cleared at once, so a second tap while the panel is hiding does not close it again.
  Is_Can_ClossReward = false;
  Close(true);
}

// Does not wait for Is_Can_ClossReward, so this button can cut the opening short.
void RewardPanel::ButtonExit() {
  AudioManager::Instance().PlaySound(MusicName::swipeOut);
  Close(false);
}

void RewardPanel::Close(bool tapped) {
  // The callback is taken out before it runs, and runs last: it may show this panel again and set
  // a new onClosed without losing it.
  auto closed = std::move(onClosed);
  onClosed = nullptr;
  // PanelType rather than a fixed type, because the class serves several panel types.
  UIManager::Instance().HidePanel(PanelType, true);
  if (closed) closed(tapped);
}
