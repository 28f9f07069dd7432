/*
 * Shows one full-screen ad or consent form and reports once how it ended. Open builds the view
 * from a template, fills the texts and stores the close callback; Update then advances the clock
 * and refreshes the labels. Close and Decline both end in Finish, which destroys the object and
 * passes on the result. An empty mark is what turns an ad into a form.
 */
#include "game/ads/sdk/NetworkAdView.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIManager.h"

namespace ads {

NetworkAdView* NetworkAdView::Open(const Content& content, double seconds, double closableAfter,
                                   std::function<void(bool)> onClosed) {
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(kTemplate);
  engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
  NetworkAdView* view = go ? go->GetComponent<NetworkAdView>() : nullptr;
  // A template without this component is destroyed again. `onClosed` is dropped uncalled, so the
  // caller must handle nullptr itself.
  if (!view) {
    if (go) engine::Destroy(go);
    return nullptr;
  }
  engine::DontDestroyOnLoad(go);
  view->seconds_ = seconds;
  view->closableAfter_ = closableAfter;
  view->onClosed_ = std::move(onClosed);
  if (engine::ui::Text* t = view->title.get()) t->SetText(content.title);
  if (engine::ui::Text* t = view->subtitle.get()) t->SetText(content.subtitle);
  if (engine::ui::Text* t = view->mark.get()) {
    t->SetText(content.mark);
    // No ad, no ad dressing (the consent form): the band and the play mark go, the texts move
    // up and the answer sits in the card under them.
    if (content.mark.empty()) view->DressAsForm(content.declineLabel);
  }
  if (engine::ui::Text* t = view->closeLabel.get()) t->SetText(content.closeLabel);
  // Sets the close button and countdown now, so the template's own state does not show until the
  // first Update.
  view->Refresh();
  UIManager::Instance().ClaimBackKey(view);
  return view;
}

void NetworkAdView::DressAsForm(const std::string& declineLabel) {
  form_ = true;
  for (const char* part : {"screen/card/band", "screen/card/play"})
    if (engine::Transform* node = transform().Find(part)) node->gameObject().SetActive(false);
  auto rect = [](engine::GameObject* go) { return go ? go->GetComponent<engine::ui::RectTransform>() : nullptr; };
  if (auto* r = rect(title ? &title->gameObject() : nullptr)) r->anchoredPosition = {0, 260};
  if (auto* r = rect(subtitle ? &subtitle->gameObject() : nullptr)) r->anchoredPosition = {0, 20};
  engine::Transform* card = transform().Find("screen/card");
  // Two answers side by side, both plainly buttons; a single answer in the middle.
  const bool twoAnswers = !declineLabel.empty();
  if (engine::GameObject* close = closeButton.get(); close && card) {
    close->transform().SetParent(card, false);
    // The two answers are 380 wide at +210 and -210, which leaves 40 between them; a single answer
    // sits at 0.
    if (auto* r = rect(close)) r->Place({0.5f, 0.0f}, {twoAnswers ? 210.0f : 0.0f, 90}, {380, 150});
    if (auto* image = close->GetComponent<engine::ui::Image>()) image->SetSprite(kAgreeSprite);
  }
  if (engine::GameObject* decline = declineButton.get(); decline && card && twoAnswers) {
    decline->transform().SetParent(card, false);
    if (auto* r = rect(decline)) r->Place({0.5f, 0.0f}, {-210, 90}, {380, 150});
    if (auto* label = decline->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(declineLabel);
    decline->SetActive(true);
  }
}

// The line is shared by all views, and an open form picks it up in its next Refresh.
void NetworkAdView::SetStatus(std::string line) { status_ = std::move(line); }

void NetworkAdView::Refresh() {
  if (engine::ui::Text* t = status.get()) {
    t->gameObject().SetActive(form_ && !status_.empty());
    if (form_ && t->text != status_) t->SetText(status_);
  }
  if (engine::GameObject* close = closeButton.get()) close->SetActive(closable());
  if (engine::ui::Text* t = countdown.get()) {
    const double left = seconds_ - elapsed_;
    // Rounded up, so 4.2 s left reads "5s" and the text goes blank only when the time is over.
    t->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) + "s" : "");
  }
}

void NetworkAdView::Update() {
  elapsed_ += engine::Time::unscaledDeltaTime();
  Refresh();
  // The back key closes the ad once it may be closed, as on a phone.
  if (engine::Input::GetKeyDown(engine::Input::Key::Escape)) Close();
}

void NetworkAdView::Close() {
  // Closable and finished are separate: with 5 s of ad closable after 3, closing at 4 reports
  // false. A form opened with 0 and 0 reports true here, which its opener reads as agreement.
  if (closable()) Finish(elapsed_ >= seconds_);
}

void NetworkAdView::Decline() { Finish(false); }

void NetworkAdView::Finish(bool reachedEnd) {
  // The callback must run at most once, even if a second close arrives before the object is really
  // gone.
  if (closed_) return;
  closed_ = true;
  engine::Destroy(&gameObject());
  // Moved to a local first: the callback may destroy the ad, whose Detach clears onClosed_ and
  // would otherwise destroy the function while it runs.
  if (auto done = std::move(onClosed_)) done(reachedEnd);
}

}  // namespace ads
