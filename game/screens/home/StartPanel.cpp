#include "game/screens/home/StartPanel.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/host/ProcessClock.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/sdk/NetworkAdView.h"
#include "game/ads/sdk/PrimaryAds.h"
#include "game/core/AudioManager.h"
#include "game/core/GameStrings.h"
#include "game/core/UIManager.h"
#include "game/data/SaveData.h"

void StartPanel::OnShow(bool animation) {
  UIBase::OnShow(animation);
  if (engine::ui::Image* b = bar.get()) b->SetFillAmount(initAmount);
  if (engine::ui::Text* t = txt.get()) t->SetText(GameStrings::connectserver);
}

std::string StartPanel::LoadingText(float progress) {
  return fmt::format("{}{:.2f}%", GameStrings::loading, static_cast<double>(progress) * 100.0);
}

void StartPanel::LoginMainPanel() {
  value = 0.0f;
  engine::Tweens::Kill(this);
  if (engine::ui::Image* b = bar.get()) engine::Tweens::Kill(b);
  filling_ = true;
  framesShown_ = 0;
  StartCoroutine(LoadGameScene());
}

// Real time, not the frame's clamped delta: the frame that builds the game scene stalls, and
// the bar must not lose that time.
void StartPanel::Update() {
  if (!filling_) return;
  const double now = engine::Time::realtimeSinceStartup();
  // The first frame shows the bar empty; the two seconds start once it is on screen (that
  // frame waits for the window's first draw, which the player does not see as loading).
  if (++framesShown_ == 1) {
    ShowProgress(0.0f);
    return;
  }
  if (framesShown_ == 2) startedAt_ = now;
  const double elapsed = now - startedAt_;
  ShowProgress(static_cast<float>(std::min(1.0, elapsed / kLoadSeconds)));
  if (elapsed < kLoadSeconds) return;
  filling_ = false;
  OnBarFull();
}

// The fill and the percentage move together, so the text always matches the bar.
void StartPanel::ShowProgress(float progress) {
  value = progress;
  if (engine::ui::Image* b = bar.get()) b->SetFillAmount(initAmount + (1.0f - initAmount) * progress);
  const std::string text = LoadingText(progress);
  if (engine::ui::Text* t = txt.get()) t->SetText(text);
  ads::NetworkAdView::SetStatus(text);  // readable over the consent form's dim
}

engine::Routine StartPanel::LoadGameScene() {
  // The load stalls its frame: let the first frame with the bar reach the screen before it.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  spdlog::info("launch: loading bar on screen {:.3f} s after the process started",
               engine::SecondsSinceProcessStart());
  if (onBarShown) std::exchange(onBarShown, nullptr)();
  // Asked inside a frame, the start scene gives way to the game scene at the frame's end.
  if (gameScene.empty())
    spdlog::error("the start panel has no game scene to load");
  else
    engine::Engine::Get().scenes().LoadScene(gameScene);
}

void StartPanel::OnBarFull() {
  ads::NetworkAdView::SetStatus({});
  UIManager& ui = UIManager::Instance();
  ui.HidePanel(UIType::START, false);
  ui.ShowPanel(UIType::MAIN, true);
  const SaveData& save = SaveData::Instance();
  if (save.musicSwitch) AudioManager::Instance().PlayBGM();
  if (!save.isAcceptProctol) {
    ui.ShowPanel(UIType::PROTOCOL, true);
  } else if (AdmobManager* admob = AdmobManager::Instance(); admob && admob->bannerViewController) {
    // Without consent the network's own start brings the banner once ads may be requested.
    if (ads::PrimaryAds::CanRequestAds()) admob->bannerViewController->LoadAndShow();
  } else {
    spdlog::info("launch: no ad service to ask for the banner");
  }
  spdlog::info("launch: home shown {:.3f} s after the process started", engine::SecondsSinceProcessStart());
}
