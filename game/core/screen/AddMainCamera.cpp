/*
 * Looks up a canvas on or above its object and the camera named kCameraName once, at Start, and
 * joins the two. If either is missing it logs a warning and leaves the canvas as it was.
 */
#include "game/core/screen/AddMainCamera.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

void AddMainCamera::Start() {
  auto* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
  engine::GameObject* holder = engine::Engine::Get().scenes().Find(kCameraName);
  auto* camera = holder ? holder->GetComponent<engine::Camera>() : nullptr;
  if (!canvas || !camera) {
    spdlog::warn("AddMainCamera on '{}': no {}", gameObject().name(), canvas ? "camera named UICamera" : "canvas");
    return;
  }
  canvas->worldCamera = camera;
}
