/*
 * Finds tokens under the pointer with a ray and passes the picked ones to the tray. The picker
 * follows a press from down to release, keeping one highlighted token in current_, while the
 * autoplay uses the same TokenAt lookup but runs on a clock and holds its choice in chosen_. Both
 * keep weak references, and both leave it to the tray to accept or refuse a token.
 */
#include "content/showcase/ShowcasePicker.h"

#include "content/showcase/ShowcaseToken.h"
#include "content/showcase/ShowcaseTray.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"

namespace content {

ShowcaseToken* ShowcasePicker::TokenAt(const glm::vec2& screenPoint) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  engine::RaycastHit hit;
  // Highlighting moves a token to the other layer, so without both bits the highlighted token
  // would drop out of the next lookup.
  const int mask = (1 << engine::kLayerObjects) | (1 << engine::kLayerHighlight);
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, 200.0f, mask) || !hit.transform)
    return nullptr;
  auto* token = hit.transform->gameObject().GetComponentInParent<ShowcaseToken>();
  return token && token->inHeap ? token : nullptr;
}

void ShowcasePicker::SetCurrent(ShowcaseToken* token) {
  ShowcaseToken* old = current_.get();
  if (old == token) return;
  if (old) old->Highlight(false);
  current_ = token;
  if (token) token->Highlight(true);
}

void ShowcasePicker::Update() {
  using engine::Input;
  // Decided once per press: a press that began on the interface is ignored until the next one,
  // even if it slides onto the scene.
  if (Input::GetMouseButtonDown(0)) pressOnScene_ = !engine::EventSystem::IsPointerOverUI();
  if (!pressOnScene_) return;
  if (Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
    SetCurrent(TokenAt(Input::mousePosition()));
    return;
  }
  if (Input::GetMouseButtonUp(0)) {
    pressOnScene_ = false;
    ShowcaseToken* under = TokenAt(Input::mousePosition());
    ShowcaseToken* picked = current_.get();
    if (!picked && Input::GetMouseButtonDown(0)) picked = under;  // a tap within one frame
    SetCurrent(nullptr);
    // Releasing over a different token, or over none, picks nothing.
    if (picked && picked == under && tray) tray->Add(picked);
  }
}

void ShowcaseAutoplay::Update() {
  clock_ += engine::Time::deltaTime();
  if (clock_ < startDelay || !tray) return;
  // With the defaults a token is chosen when the clock reaches 3.4, which sets it back to 2.5; the
  // pick follows at 3.04, after 0.54 s of highlight.
  if (ShowcaseToken* t = chosen_.get(); t && clock_ >= startDelay + interval * 0.6f) {
    if (t->inHeap) tray->Add(t);
    chosen_ = nullptr;
    return;
  }
  if (clock_ < startDelay + interval || tray->busy()) return;
  clock_ = startDelay;
  // The token nearest the middle of the view, as a player would pick.
  const glm::vec2 mid(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.62f);
  // Searches outwards: ring 0 is the middle itself, and each further ring is 6% of the screen
  // width wider, with points about 45 degrees apart.
  for (int ring = 0; ring < 6 && !chosen_; ++ring)
    for (int k = 0; k < 8 && !chosen_; ++k) {
      const float a = 0.785f * static_cast<float>(k);
      const glm::vec2 p = mid + glm::vec2(std::cos(a), std::sin(a)) * (engine::Screen::width() * 0.06f * ring);
      if (ShowcaseToken* t = ShowcasePicker::TokenAt(p)) {
        chosen_ = t;
        t->Highlight(true);
      }
    }
}

}  // namespace content
