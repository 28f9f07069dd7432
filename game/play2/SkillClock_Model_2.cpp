// The boosters' routing on the scene hub, and the two that work on the level clock: the clock
// (+10 seconds) and the freeze (15 seconds without the countdown).
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/UIManager.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameSceneUI.h"

namespace {

constexpr int kClockBonus = 10;
constexpr float kClockCountUp = 1.0f;
constexpr int kColdSeconds = 15;

}  // namespace

void GameManager::AddSkillListeners() {
  using E = Skill_Model_2;
  EventManager<E>::AddListener(E::Skill_Change_Model_2, this, [](engine::Component*) {
    if (GamePlayController* c = GamePlayController::instance.get()) c->Skill_Change_Model_2();
  });
  EventManager<E>::AddListener(E::Skill_Back_Model_2, this, [this](engine::Component*) {
    if (StoreModel2) StoreModel2->Skill_Back();
  });
  EventManager<E>::AddListener(E::Skill_Citie_Model_2, this, [](engine::Component*) {
    if (GamePlayController* c = GamePlayController::instance.get()) c->Skill_Citie_Model_2();
  });
  EventManager<E, int>::AddListener(E::Skill_Light_Model_2, this, [](engine::Component*, int index) {
    if (GamePlayController* c = GamePlayController::instance.get()) c->Skill_Light_Model_2(index);
  });
  EventManager<E>::AddListener(E::Skill_Clock_Model_2, this, [this](engine::Component*) { ClockSkillvoid_Model2(); });
  EventManager<E>::AddListener(E::Skill_Cold_Model_2, this, [this](engine::Component*) { ColdSkillvoid(); });
  // The level's end stops the freeze's routines (with all others); its snow stops with them.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this, [this](engine::Component*, int) {
    freezeRunning_ = false;
    if (ColdSkill) ColdSkill->Stop(true);
  });
}

bool GameManager::LevelInPlay() const {
  if (levelDecided_) return false;
  if (UIManager::Exists()) {
    const UIManager& ui = UIManager::Instance();
    for (UIType screen : {UIType::PAUSE, UIType::REVIVE, UIType::GAMEOVER})
      if (ui.IsActive(screen)) return false;
  }
  const GameSceneUI* hud = gameSceneUI_Model_2;
  return !(hud && hud->GuideObj && hud->GuideObj->activeInHierarchy());
}

void GameManager::AnimateTimer_Model2(int totalSeconds, int targetSeconds, float duration) {
  GameSceneUI* hud = gameSceneUI_Model_2;
  if (!hud) return;
  ClockTimeAni = engine::Tweens::Int(totalSeconds, targetSeconds, duration,
                                     [hud](int value) {
                                       if (hud->timerText) hud->timerText->SetText(GameSceneUI::FormatClock(value));
                                     },
                                     this)
                     .SetEase(engine::Ease::Linear);
}

void GameManager::ClockSkillvoid_Model2() {
  GameSceneUI* hud = gameSceneUI_Model_2;
  if (!hud) return;
  engine::Tween running = ClockTimeAni;
  ClockTimeAni = engine::Tween{};
  running.Complete();  // a finished one does nothing
  if (ClockTimeCoroutine != 0) StopCoroutine(ClockTimeCoroutine);
  ClockTimeCoroutine = 0;

  const int total = hud->totalSeconds;
  AnimateTimer_Model2(total, total + kClockBonus, kClockCountUp);
  hud->totalSeconds += kClockBonus;
  // Once a freeze has run in this scene the countdown is left alone.
  if (ColdSkillCoroutine != 0) return;
  hud->StopCountdown();
  ClockTimeCoroutine = StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [this, hud] {
        ClockTimeCoroutine = 0;
        // Under a pause, revive, level-end or guide screen the clock stays still: whoever
        // closes that screen restarts it.
        if (LevelInPlay()) hud->InitializeTimer(hud->totalSeconds);
      },
      kClockCountUp));
}

void GameManager::ColdSkillvoid() {
  GameSceneUI* hud = gameSceneUI_Model_2;
  if (!hud) return;
  if (ColdSkill) ColdSkill->Play(true);
  hud->StopCountdown();
  if (ClockTimeCoroutine != 0) StopCoroutine(ClockTimeCoroutine);
  ClockTimeCoroutine = 0;
  // A freeze that starts while another runs takes over its bar and its end.
  if (coldBar_ != 0) StopCoroutine(coldBar_);
  if (ColdSkillCoroutine != 0) StopCoroutine(ColdSkillCoroutine);
  if (hud->Model_2_TimePro) hud->Model_2_TimePro->SetFillAmount(1.0f);
  coldBar_ = StartCoroutine(ColdBar(hud->Model_2_TimePro));
  ColdSkillCoroutine = StartCoroutine(ColdEnd());
  freezeRunning_ = true;
}

engine::Routine GameManager::ColdBar(engine::ui::Image* bar) {
  for (int remaining = kColdSeconds - 1; remaining >= 0; --remaining) {
    co_await engine::WaitSeconds{1.0};
    if (bar) bar->SetFillAmount(static_cast<float>(remaining) / static_cast<float>(kColdSeconds));
  }
  coldBar_ = 0;
}

engine::Routine GameManager::ColdEnd() {
  co_await engine::WaitSeconds{static_cast<double>(kColdSeconds)};
  freezeRunning_ = false;
  GameSceneUI* hud = gameSceneUI_Model_2;
  if (hud && LevelInPlay()) hud->InitializeTimer(hud->totalSeconds);
  if (ColdSkill) ColdSkill->Stop(true);
  // The handle stays set: it tells the clock booster that a freeze has run in this scene.
}
