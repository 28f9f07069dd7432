// The Mode 2 boosters' routing, and the two that work on the level clock: the clock (+10 seconds)
// and the freeze (15 seconds without the countdown).
#include "game/play2/SkillHandler_Model_2.h"

#include <spdlog/spdlog.h>

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play2/Store_Model_2.h"

namespace {

constexpr int kClockBonus = 10;
constexpr float kClockCountUp = 1.0f;
constexpr int kColdSeconds = 15;

}  // namespace

GamePlayController* SkillHandler_Model_2::Controller() { return GamePlayController::instance.get(); }

LevelHud* SkillHandler_Model_2::Hud() {
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->gameSceneUI_Model_2 : nullptr;
}

void SkillHandler_Model_2::Awake() {
  using E = Skill_Model_2;
  EventManager<E>::AddListener(E::Skill_Change_Model_2, this, [this](engine::Component*) { Skill_Change_Model_2(); });
  EventManager<E>::AddListener(E::Skill_Back_Model_2, this, [](engine::Component*) {
    if (GameManager* gm = GameManager::Instance(); gm && gm->StoreModel2) gm->StoreModel2->Skill_Back();
  });
  EventManager<E>::AddListener(E::Skill_Citie_Model_2, this, [this](engine::Component*) { Skill_Citie_Model_2(); });
  EventManager<E, int>::AddListener(E::Skill_Light_Model_2, this,
                                    [this](engine::Component*, int index) { Skill_Light_Model_2(index); });
  EventManager<E>::AddListener(E::Skill_Clock_Model_2, this, [this](engine::Component*) { ClockSkillvoid_Model2(); });
  EventManager<E>::AddListener(E::Skill_Cold_Model_2, this, [this](engine::Component*) { ColdSkillvoid(); });
  // The clock booster's pending restart and the freeze's end and bar end with the level; its
  // snow stops with them.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this, [this](engine::Component*, int) {
    StopAllCoroutines();
    freezeRunning_ = false;
    if (ColdSkill) ColdSkill->Stop(true);
  });
}

void SkillHandler_Model_2::AnimateTimer_Model2(int totalSeconds, int targetSeconds, float duration) {
  LevelHud* hud = Hud();
  if (!hud) return;
  ClockTimeAni = engine::Tweens::Int(
                     totalSeconds, targetSeconds, duration, [hud](int value) { hud->ShowClock(value); }, this)
                     .SetEase(engine::Ease::Linear);
}

void SkillHandler_Model_2::ClockSkillvoid_Model2() {
  LevelHud* hud = Hud();
  if (!hud) return;
  engine::Tween running = ClockTimeAni;
  ClockTimeAni = engine::Tween{};
  running.Complete();  // a finished one does nothing
  if (ClockTimeCoroutine != 0) StopCoroutine(ClockTimeCoroutine);
  ClockTimeCoroutine = 0;

  const int total = hud->Seconds();
  AnimateTimer_Model2(total, total + kClockBonus, kClockCountUp);
  hud->AddSeconds(kClockBonus);
  // Once a freeze has run in this scene the countdown is left alone.
  if (ColdSkillCoroutine != 0) return;
  hud->StopCountdown();
  ClockTimeCoroutine = StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [this, hud] {
        ClockTimeCoroutine = 0;
        // Under a pause, revive, level-end or guide screen the clock stays still: whoever
        // closes that screen restarts it.
        const GameManager* gm = GameManager::Instance();
        if (gm && gm->LevelInPlay()) hud->InitializeTimer(hud->Seconds());
      },
      kClockCountUp));
}

void SkillHandler_Model_2::ColdSkillvoid() {
  LevelHud* hud = Hud();
  if (!hud) return;
  if (ColdSkill) ColdSkill->Play(true);
  hud->StopCountdown();
  if (ClockTimeCoroutine != 0) StopCoroutine(ClockTimeCoroutine);
  ClockTimeCoroutine = 0;
  // A freeze that starts while another runs takes over its bar and its end.
  if (coldBar_ != 0) StopCoroutine(coldBar_);
  if (ColdSkillCoroutine != 0) StopCoroutine(ColdSkillCoroutine);
  hud->SetFreezeBar(1.0f);
  coldBar_ = StartCoroutine(ColdBar());
  ColdSkillCoroutine = StartCoroutine(ColdEnd());
  freezeRunning_ = true;
}

engine::Routine SkillHandler_Model_2::ColdBar() {
  for (int remaining = kColdSeconds - 1; remaining >= 0; --remaining) {
    co_await engine::WaitSeconds{1.0};
    if (LevelHud* hud = Hud()) hud->SetFreezeBar(static_cast<float>(remaining) / static_cast<float>(kColdSeconds));
  }
  coldBar_ = 0;
}

engine::Routine SkillHandler_Model_2::ColdEnd() {
  co_await engine::WaitSeconds{static_cast<double>(kColdSeconds)};
  freezeRunning_ = false;
  LevelHud* hud = Hud();
  const GameManager* gm = GameManager::Instance();
  if (hud && gm && gm->LevelInPlay()) hud->InitializeTimer(hud->Seconds());
  if (ColdSkill) ColdSkill->Stop(true);
  // The handle stays set: it tells the clock booster that a freeze has run in this scene.
}
