/*
 * Builds a JSON snapshot of the running game for a script in the page. Attach stores the window
 * first; kelvora_test_state then reads the save data, the managers and the tray, and with a window
 * attached also walks the scenes for buttons, ads and pickable objects. Positions pass through
 * OnPage, so the script can aim its clicks at them directly. Every call gathers its values afresh.
 */
#include "TestHooks.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/sdk/NetworkAdView.h"
#include "game/core/UIManager.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/DragAndInteract_Model2.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/Store_Model_2.h"

namespace test_hooks {
namespace {

const engine::Window* g_window = nullptr;

// A game-view point (pixels, origin bottom-left) as a page point (CSS pixels, origin top-left).
nlohmann::json OnPage(glm::vec2 p) {
  const engine::RenderContext ctx = g_window->context();
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  // Maps framebuffer pixels to CSS pixels; the max keeps an empty framebuffer from dividing by
  // zero. With a 1080x1920 framebuffer, a 540x960 canvas and no viewport offset, both factors are
  // 0.5 and the point (100, 1900) becomes (50, 10).
  const double kx = cssW / std::max(1, ctx.framebufferWidth), ky = cssH / std::max(1, ctx.framebufferHeight);
  return {{"x", (ctx.viewportX + p.x) * kx}, {"y", (ctx.framebufferHeight - (ctx.viewportY + p.y)) * ky}};
}

template <class Each>
void ForEachRoot(Each each) {
  // The persistent scene is searched too, since objects kept there are not among the active
  // scene's roots.
  auto& scenes = engine::Engine::Get().scenes();
  for (engine::Scene* scene : {&scenes.active(), &scenes.persistent()})
    for (engine::Transform* root : scene->roots()) each(root->gameObject());
}

// Buttons a player can press now, by their label.
nlohmann::json Buttons() {
  nlohmann::json out = nlohmann::json::object();
  ForEachRoot([&](engine::GameObject& root) {
    for (engine::ui::Button* b : root.GetComponentsInChildren<engine::ui::Button>()) {
      const auto* label = b->gameObject().GetComponentInChildren<engine::ui::Text>();
      const auto* rect = b->gameObject().GetComponent<engine::ui::RectTransform>();
      const auto* canvas = b->gameObject().GetComponentInParent<engine::ui::Canvas>();
      // The label is the key, so a button without text cannot be listed, and of two buttons with
      // the same text the one visited last remains.
      if (!label || !rect || !canvas || !b->IsInteractable() || label->text.empty()) continue;
      out[label->text] = OnPage(canvas->CanvasToScreen(rect->worldRect().center()));
    }
  });
  return out;
}

// A full-screen ad (or the consent form) is over the game.
bool AdShown() {
  bool shown = false;
  ForEachRoot(
      [&](engine::GameObject& root) { shown = shown || !root.GetComponentsInChildren<ads::NetworkAdView>().empty(); });
  return shown;
}

// Objects a tap would pick now: in a frame, pickable, on screen and first under their point.
nlohmann::json Tappable() {
  nlohmann::json out = nlohmann::json::array();
  const GamePlayController* controller = GamePlayController::instance.get();
  const engine::Camera* camera = engine::Camera::main();
  // Without a controller or a main camera the result is an empty array, not null.
  if (!controller || !camera) return out;
  for (const auto& [kind, objects] : controller->NumEmojiDic_Model_2)
    for (Emoji_Model_2* o : objects) {
      if (!o || !o->IsCanClick || !o->gameObject().activeInHierarchy() ||
          !o->gameObject().CompareTag(DragAndInteract_Model2::kPickableTag))
        continue;
      const glm::vec3 p = camera->WorldToScreenPoint(o->transform().position());
      // Depth is tested as well because a point behind the camera can still project inside the
      // screen's bounds.
      if (p.z <= camera->nearClipPlane || p.x < 0 || p.y < 0 || p.x >= engine::Screen::width() ||
          p.y >= engine::Screen::height())
        continue;
      engine::RaycastHit hit;
      // The hit may be on a child, so it is traced up to its Emoji_Model_2. If another object
      // covers this one's position, the ray meets that one first and this one is left out.
      if (!engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y}), hit) || !hit.transform ||
          hit.transform->gameObject().GetComponentInParent<Emoji_Model_2>() != o)
        continue;
      nlohmann::json point = OnPage({p.x, p.y});
      point["kind"] = o->emojiID;
      out.push_back(point);
    }
  return out;
}

}  // namespace

// Keeps only the address, which stays valid when main later moves the unique_ptr into RunWindowed.
void Attach(const engine::Window& window) { g_window = &window; }

}  // namespace test_hooks

extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvora_test_state() {
  // Static, so the returned pointer outlives the call; the next call overwrites the text, so the
  // caller must copy it first.
  static std::string text;
  const SaveData& save = SaveData::Instance();
  nlohmann::json state = {{"level", save.CurLevelID}, {"accepted", save.isAcceptProctol}};
  const GameManager* gm = GameManager::Instance();
  state["taps"] = gm && gm->CanClickGameEmoji;
  state["muted"] = engine::Audio::isMuted();
  state["unsaved"] = engine::Prefs::PendingWrites();
  // Exists is asked first, so Instance is reached only when there is a manager.
  state["paused"] = UIManager::Exists() && UIManager::Instance().IsActive(UIType::PAUSE);
  nlohmann::json tray = nlohmann::json::array();
  if (gm && gm->StoreModel2)
    for (const Emoji_Model_2* o : gm->StoreModel2->EemojiList) tray.push_back(o->emojiID);
  state["tray"] = tray;
  // OnPage dereferences the window, so before Attach these three keys are absent rather than
  // empty.
  if (test_hooks::g_window) {
    state["buttons"] = test_hooks::Buttons();
    state["ad"] = test_hooks::AdShown();
    state["objects"] = test_hooks::Tappable();
  }
  text = state.dump();
  return text.c_str();
}
