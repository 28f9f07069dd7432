// The booster buttons of the heap mode's HUD: what each booster checks before it is spent, and
// the events it fires.
#include "engine/core/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/play/GameManager.h"
#include "game/play/SkillHandler_Model_1.h"
#include "game/play/Store.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/ItemSkill.h"

namespace {

constexpr const char* kNoSpace = "No Space To Use";
constexpr float kFanBusy = 3.0f;

}  // namespace

// Decided by the nearest GameSceneUI above the button. A button with no such parent counts as
// belonging to the stacked-frame mode.
bool ItemSkill::OnHeapHud() const {
  const GameSceneUI* hud = gameObject().GetComponentInParent<GameSceneUI>();
  return hud && !hud->IsModel2();
}

// Same contract as CanFire: a refusal spends nothing. Undo is tested before the busy flag, so its
// tip appears even during a busy window.
bool ItemSkill::CanFire_Model1() const {
  GameManager* gm = GameManager::Instance();
  Store* tray = gm ? gm->Store : nullptr;
  SkillHandler_Model_1* skills = gm ? gm->skillHandler_Model_1 : nullptr;
  if (itemID == ItemID::Undo && (!tray || !tray->CanUndo())) {
    UIManager::Instance().ShowTip(kNoSpace, kTipTime);
    return false;
  }
  if (IsKillDd) return false;
  if (itemID == ItemID::Magnet) {
    if (!skills || !skills->Skill_Citie_IfCanUse()) {
      UIManager::Instance().ShowTip(kNoSpace, kTipTime);
      return false;
    }
    // Nothing left to take: refused, nothing spent.
    if (skills->SkillChoice()[0] == 0) return false;
  }
  // A negative id means the tray found no kind for the lightning to act on; this refusal shows no
  // tip.
  if (itemID == ItemID::Lightning && (!tray || tray->Skill_LightGetEmojiID() < 0)) return false;
  return true;
}

// Posts the heap mode's own Skill events, which are a separate type from those of the other mode.
void ItemSkill::Fire_Model1() {
  IsKillDd = true;
  AudioManager& audio = AudioManager::Instance();
  // Clears the flag after the given delay. InitData stops this coroutine at a level start, so it
  // never reaches into the next level.
  const auto busyFor = [this](float seconds) {
    StartCoroutine(DelayToInvoke::DelayToInvokeDo([this] { IsKillDd = false; }, seconds));
  };
  switch (itemID) {
    case ItemID::Freeze:
      audio.PlaySound(MusicName::freeze);
      EventManager<Skill>::PostNotification(Skill::Skill_Cold, this);
      busyFor(kColdBusy);
      return;
    case ItemID::Fan:
      audio.PlaySound(MusicName::blow);
      EventManager<Skill>::PostNotification(Skill::DaFengChe, this);
      // The fan stays blocked for 3 seconds here, whereas in the stacked-frame mode it is free
      // again at once.
      busyFor(kFanBusy);
      return;
    case ItemID::Magnet:
      audio.PlaySound(MusicName::bulb);
      EventManager<Skill>::PostNotification(Skill::Skill_Citie, this);
      break;
    case ItemID::Undo:
      audio.PlaySound(MusicName::cancel);
      EventManager<Skill>::PostNotification(Skill::Skill_Back, this);
      break;
    case ItemID::Lightning:
      audio.PlaySound(MusicName::cancel);
      EventManager<Skill>::PostNotification(Skill::Skill_Light, this);
      break;
    default: break;
  }
  // Reached only by the cases that break; Freeze and Fan have returned and leave the flag to their
  // delay.
  IsKillDd = false;
}
