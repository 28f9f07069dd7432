/*
 * Runs the tray as a chain of steps linked by tween callbacks. Add inserts a token and Layout
 * flies it to its slot; when the last one in flight lands, Arrived looks for three of a kind and
 * starts Merge, or SpillBack if the tray is full without a match. flying_ counts tokens still on
 * their way, and busy_ makes Add refuse tokens while a merge or a spill is running. Both endings
 * return their tokens to the heap.
 */
#include "content/showcase/ShowcaseTray.h"

#include "content/showcase/ShowcaseToken.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"

namespace content {

bool ShowcaseTray::Add(ShowcaseToken* token) {
  if (busy_ || count() >= kSlots || !token || !token->inHeap) return false;
  token->Highlight(false);
  token->LeaveHeap();
  // A new token sits after the last one of its kind, so matches gather.
  auto at = items_.end();
  // The last match wins: kinds 1, 1, 2 plus a new 1 become 1, 1, 1, 2. With no match, the token
  // goes to the end.
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if ((*it)->kind == token->kind) at = it + 1;
  items_.insert(at, token);
  AudioManager::Instance().PlaySound(MusicName::tap);
  Layout(token);
  return true;
}

// Sends each token to the slot of its index. The arriving one takes an arc and counts as flying;
// the others slide over. Null means that nobody arrives and the row just closes up.
void ShowcaseTray::Layout(ShowcaseToken* arriving) {
  for (int i = 0; i < count(); ++i) {
    ShowcaseToken* t = items_[i];
    engine::Transform& tr = t->transform();
    const glm::vec3 target = slots[i];
    if (t == arriving) {
      ++flying_;
      // Stops the scale tween that Highlight(false) may have started in Add, which would compete
      // with the one below.
      engine::Tweens::Kill(&tr);
      const glm::vec3 from = tr.position();
      const glm::vec3 apex = glm::mix(from, target, 0.5f) + glm::vec3(0.0f, 3.0f, 0.0f);
      engine::Tweens::Path(tr, {from, apex, target}, 0.45f, engine::PathType::CatmullRom)
          .SetEase(engine::Ease::OutQuad)
          .OnComplete([this] { Arrived(); });
      engine::Tweens::Rotate(tr, faceCamera, 0.45f);
      engine::Tweens::Scale(tr, kTrayScale, 0.45f);
    } else {
      engine::Tweens::Move(tr, target, 0.2f);
    }
  }
}

void ShowcaseTray::Arrived() {
  --flying_;
  AudioManager::Instance().PlaySound(MusicName::popIn);
  // With several tokens in the air, the check waits for the last landing, so a merge never takes
  // one in mid-flight.
  if (flying_ > 0 || busy_) return;
  for (int i = 0; i + 2 < count(); ++i)
    if (items_[i]->kind == items_[i + 1]->kind && items_[i]->kind == items_[i + 2]->kind) {
      Merge(i);
      return;
    }
  if (count() >= kSlots) SpillBack();
}

void ShowcaseTray::Merge(int first) {
  busy_ = true;
  // Copied before the erase, because the callback below still needs these three once they have
  // left items_.
  std::vector<ShowcaseToken*> three(items_.begin() + first, items_.begin() + first + 3);
  items_.erase(items_.begin() + first, items_.begin() + first + 3);
  const glm::vec3 centre = three[1]->transform().position();
  AudioManager::Instance().PlaySound(MusicName::merge1);
  // The outer two slide into the middle one, then all three pop.
  for (ShowcaseToken* t : three) {
    engine::Transform& tr = t->transform();
    engine::Tweens::Kill(&tr);
    engine::Tweens::Move(tr, centre, 0.18f).SetEase(engine::Ease::InQuad);
    // Ends after 0.15 + 0.25 = 0.40 s, just before the 0.45 s timer returns the tokens to the heap
    // at full size.
    engine::Tweens::Scale(tr, 0.0f, 0.25f).SetDelay(0.15f).SetEase(engine::Ease::InBack);
  }
  auto* burst = engine::GameObject::Create("MergeBurst", &transform());
  burst->transform().SetPosition(centre);
  auto* ps = burst->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->burstCount = 40;
  ps->startSpeed = 5.0f;
  ps->startSize = 0.35f;
  ps->gravity = 4.0f;
  ps->startColor = {1.0f, 0.92f, 0.45f, 1.0f};
  ps->endColor = {1.0f, 0.6f, 0.9f, 0.0f};
  ps->additive = true;
  // The empty tween serves as a timer: the burst goes off at 0.15 s, as the shrinking begins.
  engine::Tweens::Float(
      0.0f, 1.0f, 0.15f, [](float) {}, this)
      .OnComplete([ps] { ps->Play(); });
  engine::Tweens::Float(
      0.0f, 1.0f, 0.45f, [](float) {}, this)
      .OnComplete([this, three, burst] {
        for (ShowcaseToken* t : three)
          t->ReturnToHeap(dropPoint +
                          glm::vec3(engine::Random::Range(-3.0f, 3.0f), 0.0f, engine::Random::Range(-2.0f, 2.0f)));
        // Leaves the particles one more second to fade before their object is destroyed.
        engine::Tweens::Float(
            0.0f, 1.0f, 1.0f, [](float) {}, burst)
            .OnComplete([burst] { engine::Destroy(burst); });
        // Unlocked only after the three are back in the heap; the remaining tokens then slide into
        // the gap.
        busy_ = false;
        Layout(nullptr);
      });
}

void ShowcaseTray::SpillBack() {
  busy_ = true;
  AudioManager::Instance().PlaySound(MusicName::noSpace);
  // Another timer: the full tray stays in view for 0.6 s, with busy_ keeping items_ unchanged by
  // Add until the callback empties it.
  engine::Tweens::Float(
      0.0f, 1.0f, 0.6f, [](float) {}, this)
      .OnComplete([this] {
        for (ShowcaseToken* t : items_)
          t->ReturnToHeap(dropPoint + glm::vec3(engine::Random::Range(-3.0f, 3.0f), engine::Random::Range(0.0f, 2.0f),
                                                engine::Random::Range(-2.0f, 2.0f)));
        items_.clear();
        busy_ = false;
      });
}

}  // namespace content
