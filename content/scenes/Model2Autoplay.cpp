/*
 * Plays by itself through the simulated pointer. While the game accepts clicks, Update runs a
 * clock, asks Choose for a target, projects it to the screen and presses there; the next frames
 * hold and then lift that press. Choose returns null when nothing qualifies, and Update then waits
 * another interval before it looks again.
 */
#include "content/scenes/Model2Autoplay.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/play/GameManager.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/DragAndInteract_Model2.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/Store_Model_2.h"

void Model2Autoplay::Update() {
  // Hold the press for two frames, then lift it: the touch handler picks on the release.
  if (pressFrames_ > 0) {
    // The press frame sets the counter to 1, the next Update makes it 2, and the one after makes
    // it 3 and releases. The clock stands still meanwhile.
    if (++pressFrames_ > 2) {
      engine::Input::SetPointer(at_, false);
      pressFrames_ = 0;
    }
    return;
  }
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->CanClickGameEmoji) {
    // Once clicks are allowed again, the full startDelay + interval has to pass.
    clock_ = 0.0f;
    return;
  }
  clock_ += engine::Time::deltaTime();
  if (clock_ < startDelay + interval) return;
  // Falls back to startDelay, not zero: with the defaults the first tap comes at 1.7 s and later
  // ones wait 0.7 s.
  clock_ = startDelay;
  const engine::Camera* camera = engine::Camera::main();
  Emoji_Model_2* target = camera ? Choose() : nullptr;
  if (!target) return;
  const glm::vec3 p = camera->WorldToScreenPoint(target->transform().position());
  at_ = {p.x, p.y};
  engine::Input::SetPointer(at_, true);
  pressFrames_ = 1;
}

Emoji_Model_2* Model2Autoplay::Choose() const {
  const GameManager* gm = GameManager::Instance();
  const engine::Camera* camera = engine::Camera::main();
  if (!gm || !gm->createEmoji || !camera) return nullptr;
  std::map<int, int> waiting;  // kind -> objects of it in the tray
  if (gm->StoreModel2)
    for (const Emoji_Model_2* o : gm->StoreModel2->EemojiList)
      if (o) ++waiting[o->emojiID];
  Emoji_Model_2* best = nullptr;
  // Below the lowest real score, so a kind with nothing in the tray can still be chosen.
  int bestScore = -1;
  for (Emoji_Model_2* o : gm->createEmoji->ObjCreateIndex_Model2) {
    if (!o || !o->IsCanClick || !o->gameObject().activeInHierarchy() ||
        !o->gameObject().CompareTag(DragAndInteract_Model2::kPickableTag))
      continue;
    const glm::vec3 p = camera->WorldToScreenPoint(o->transform().position());
    if (p.z <= camera->nearClipPlane) continue;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y}), hit) || !hit.transform ||
        hit.transform->gameObject().GetComponentInParent<Emoji_Model_2>() != o)
      continue;
    const auto found = waiting.find(o->emojiID);
    const int score = found == waiting.end() ? 0 : found->second;
    // Strictly greater, so on a tie the earlier object in the list wins.
    if (score > bestScore) {
      best = o;
      bestScore = score;
    }
  }
  return best;
}
