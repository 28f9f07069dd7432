/*
 * Runs the rating prompt in its plain and exit forms. SetIsExit must come first: it picks the
 * form, shows its nodes and has OfferStars bind starsBtn to that form's own stars, which StarTouch
 * then lights. The closing paths stamp rateDate as their form requires and hide the panel, and
 * OnHide writes the save, so the touch handlers only change the data in memory.
 */
#include "game/screens/home/RatePanel.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/host/Host.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/ads/StoreLink.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/net/AppConfig.h"
#include "game/net/DeviceClock.h"

using engine::Ease;
using engine::Tweens;

namespace {

void Show(const engine::WeakRef<engine::GameObject>& node, bool shown) {
  if (engine::GameObject* go = node.get()) go->SetActive(shown);
}

bool OpenStorePage() { return StoreLink::Application_link(AppConfig::Get().packageName); }

}  // namespace

void RatePanel::SetIsExit(bool value) {
  isExit = value;
  const SaveData& save = SaveData::Instance();
  if (engine::ui::Text* t = exitText.get()) t->gameObject().SetActive(false);
  if (engine::ui::Text* t = notText.get()) {
    // A fade from an earlier show could still be running and would go on changing the text's
    // alpha.
    Tweens::Kill(t);
    t->gameObject().SetActive(false);
  }
  Show(cancelObj, false);
  engine::GameObject* ads = adNode.get();
  // Shows the first `count` children and hides the rest: 3 tiles for a player who has rated, 1
  // beside the stars otherwise.
  auto showTiles = [ads](int count) {
    if (!ads) return;
    ads->SetActive(true);
    for (int i = 0; i < ads->transform().childCount(); ++i)
      ads->transform().GetChild(i)->gameObject().SetActive(i < count);
  };
  if (engine::ui::Button* close = closeBtn.get()) close->gameObject().SetActive(value);
  Show(exitForm, value);
  if (value) {
    Show(rateNode, false);
    if (save.isRate) {
      showTiles(3);
      Show(adExitNode, false);
    } else {
      Show(adExitNode, true);
      showTiles(1);
      OfferStars(adExitNode.get());
    }
    // The exit form ends here, so opening it does not move rateDate.
    return;
  }
  if (ads) ads->SetActive(false);
  if (engine::ui::Text* t = notText.get()) {
    // "Not now" comes slowly, so the stars are seen first.
    t->gameObject().SetActive(true);
    t->color.a = 0;
    engine::ui::UITweens::Fade(*t, 1, kNotNowFade).OnComplete([this] { isCanKeyBack = true; });
  }
  SaveData::Instance().rateDate = DeviceClock::Now();
  Show(rateNode, true);
  Show(adExitNode, false);
  OfferStars(rateNode.get());
}

void RatePanel::OfferStars(engine::GameObject* form) {
  if (!form || SaveData::Instance().isRate) return;
  for (int i = 0; i < 5; ++i) {
    engine::Transform* t = form->transform().Find("Button" + std::to_string(i + 1));
    auto* image = t ? t->gameObject().GetComponent<engine::ui::Image>() : nullptr;
    // Stored even when null: this replaces a star of the other form, and SetStar skips empty
    // entries.
    starsBtn[i] = image;
    if (!image) continue;
    Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(1.0f));
    SetStar(i, false);
    // A wave of lit stars runs left to right, and all go out together.
    Tweens::Scale(*t, 1.2f, 0.1f)
        .SetDelay(0.5f + 0.1f * static_cast<float>(i))
        .SetEase(Ease::OutBack)
        .OnComplete([this, t, i] {
          SetStar(i, true);
          // The wait shrinks as the star number grows, so all go out together. Star 0 is lit at
          // 0.6 s and waits 0.7 s, star 4 is lit at 1.0 s and waits 0.3 s: both start shrinking at
          // 1.3 s.
          Tweens::Scale(*t, 1.0f, 0.08f).SetDelay(0.3f + 0.1f * static_cast<float>(4 - i)).OnComplete([this, i] {
            SetStar(i, false);
          });
        });
  }
}

void RatePanel::SetStar(int index, bool full) {
  if (engine::ui::Image* star = starsBtn[index].get()) star->SetSprite(starsSp[full ? 1 : 0]);
}

void RatePanel::StarTouch(int num) {
  AudioManager::Instance().PlaySound(MusicName::tap);
  starNum = num;
  for (int i = 0; i < 5; ++i) {
    // Stops the wave, whose callbacks would otherwise repaint the stars the player has just
    // chosen.
    if (engine::ui::Image* star = starsBtn[i].get()) Tweens::Kill(&star->transform());
    SetStar(i, i < num);
  }
  // Only a rating that reached the store counts as one.
  bool rated = true;
  // Fewer than five stars get only a thank-you and count as rated at once; five count only if the
  // store page opened.
  if (num < 5)
    UIManager::Instance().ShowTip("Thank you!", 1.5f);
  else
    rated = OpenStorePage();
  if (rated) SaveData::Instance().isRate = true;
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
  CloseClick();
}

// Opens the store without setting isRate, so the stars are still offered next time.
void RatePanel::RateUs() { OpenStorePage(); }

void RatePanel::CloseClick() {
  if (!isExit) SaveData::Instance().rateDate = DeviceClock::Now();
  Close();
}

// Unlike CloseClick, this stamps the date in either form.
void RatePanel::NoNowClick() {
  SaveData::Instance().rateDate = DeviceClock::Now();
  Close();
}

void RatePanel::Exit() {
  DataManager::SaveGameDataToJson();
  engine::Host::Quit();
}

void RatePanel::AndroidKeyBack() {
  // The manager hides the panel after this.
  if (!isExit) SaveData::Instance().rateDate = DeviceClock::Now();
}

void RatePanel::OnHide(bool animation) {
  UIBase::OnHide(animation);
  DataManager::SaveGameDataToJson();
}

void RatePanel::Close() { UIManager::Instance().HidePanel(UIType::RATE, true); }
