/*
 * Builds the showcase in code when the scene manager runs the registered builder. Build sets the
 * shared lighting and outline settings and the camera, then creates the box, the tray and the heap
 * of tokens, and last the picker, the optional autoplay and the interface. The tray comes before
 * the components that refer to it. The box constants at the top also place the tray and the token
 * grid, so changing them moves everything together.
 */
#include "content/showcase/ShowcaseScene.h"

#include <cmath>

#include "content/showcase/ShowcasePicker.h"
#include "content/showcase/ShowcaseToken.h"
#include "content/showcase/ShowcaseTray.h"
#include "content/showcase/ShowcaseUi.h"
#include "content/showcase/TokenArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/core/screen/CameraSetting.h"

namespace content {
namespace {

constexpr float kHalfWidth = 6.2f;  // inside of the box
constexpr float kNearZ = -4.5f, kFarZ = 7.5f;
constexpr float kWallHeight = 2.6f;

engine::Material Plain(glm::vec3 color, float specular = 0.12f) { return engine::Material::Matte(color, specular); }

// Gives the mesh and the collider the same size; the collider keeps square edges whatever the
// radius. The renderer is returned so that the caller can adjust it, as the floor does with its
// shadows.
engine::MeshRenderer* Block(engine::Transform* parent, const char* name, glm::vec3 centre, glm::vec3 size,
                            const engine::Material& m, float radius) {
  auto* go = engine::GameObject::Create(name, parent);
  go->transform().SetPosition(centre);
  auto* r = go->AddComponent<engine::MeshRenderer>(engine::Primitives::RoundedBox(size, radius, 3), m);
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  return r;
}

void BuildBox(engine::Transform* root) {
  const engine::Material floor = Plain({0.45f, 0.70f, 0.80f});
  const engine::Material wall = Plain({0.98f, 0.80f, 0.55f}, 0.2f);
  // The inside runs from -4.5 to 7.5, so depth is 12 and the middle lies at 1.5.
  const float depth = kFarZ - kNearZ, midZ = (kFarZ + kNearZ) * 0.5f;
  // Nothing lies below the floor, so it needs no place in the shadow map.
  Block(root, "Floor", {0.0f, -0.5f, midZ}, {kHalfWidth * 2 + 2.0f, 1.0f, depth + 2.0f}, floor, 0.3f)->castShadows =
      false;
  Block(root, "Wall_L", {-kHalfWidth - 0.5f, kWallHeight * 0.5f, midZ}, {1.0f, kWallHeight, depth + 2.0f}, wall, 0.45f);
  Block(root, "Wall_R", {kHalfWidth + 0.5f, kWallHeight * 0.5f, midZ}, {1.0f, kWallHeight, depth + 2.0f}, wall, 0.45f);
  Block(root, "Wall_T", {0.0f, kWallHeight * 0.5f, kFarZ + 0.5f}, {kHalfWidth * 2, kWallHeight, 1.0f}, wall, 0.45f);
  // The near wall has 60% of the height, 1.56 instead of 2.6. Its centre sits at half of that, so
  // it still stands on the floor, whose top is at 0.
  Block(root, "Wall_B", {0.0f, kWallHeight * 0.3f, kNearZ - 0.5f}, {kHalfWidth * 2, kWallHeight * 0.6f, 1.0f}, wall,
        0.45f);
  // Invisible lid walls keep the drop inside while it tumbles.
  for (int side = -1; side <= 1; side += 2) {
    auto* high = engine::GameObject::Create("Guard", root);
    // 12 high and centred 6 above the wall top, so it spans 2.6 to 14.6 and its inner face is
    // flush with the wall below.
    high->transform().SetPosition({side * (kHalfWidth + 0.5f), kWallHeight + 6.0f, midZ});
    high->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 12.0f, depth + 2.0f});
  }
  for (float z : {kNearZ - 0.5f, kFarZ + 0.5f}) {
    auto* high = engine::GameObject::Create("Guard", root);
    high->transform().SetPosition({0.0f, kWallHeight + 6.0f, z});
    high->AddComponent<engine::BoxCollider>()->SetSize({kHalfWidth * 2, 12.0f, 1.0f});
  }
}

// Creates the bar and the pads and fills tray->slots from left to right. The tray puts its item i
// at slots[i], so there must be one entry for each of kSlots.
ShowcaseTray* BuildTray(engine::Transform* root) {
  auto* go = engine::GameObject::Create("Tray", root);
  auto* tray = go->AddComponent<ShowcaseTray>();
  const float spacing = 1.62f, z = kNearZ - 3.2f, y = 1.6f;
  Block(&go->transform(), "TrayBar", {0.0f, y - 0.75f, z + 0.1f}, {spacing * 7 + 0.5f, 0.5f, 2.1f},
        Plain({0.42f, 0.36f, 0.62f}, 0.25f), 0.22f);
  for (int i = 0; i < ShowcaseTray::kSlots; ++i) {
    // Slot 3 is at x = 0 and slot 0 at -4.86; the offset of 3 centres a row of seven, the same
    // number the bar's width is based on.
    const float x = (static_cast<float>(i) - 3.0f) * spacing;
    auto* pad = engine::GameObject::Create("Slot", &go->transform());
    pad->transform().SetPosition({x, y - 0.45f, z});
    pad->AddComponent<engine::MeshRenderer>(engine::Primitives::RoundedBox({1.42f, 0.16f, 1.42f}, 0.07f, 2),
                                            Plain({0.93f, 0.91f, 0.98f}, 0.2f));
    tray->slots.push_back({x, y + 0.05f, z});
  }
  // Above the middle of the box, where returned tokens are let fall.
  tray->dropPoint = {0.0f, 8.0f, (kNearZ + kFarZ) * 0.5f};
  return tray;
}

void DropTokens(engine::Transform* heap, int count) {
  // Kinds in threes, shuffled, dropped in layers over the box.
  std::vector<int> kinds;
  // One kind per three tokens, held between 1 and 30: 100 tokens ask for 30 kinds, and fewer than
  // three still ask for one. The modulo below needs at least one id.
  const std::vector<int> ids = TokenArt::Get().Kinds(std::max(1, std::min(30, count / 3)));
  // Three neighbours share an id, and the ids start over when they run out. A count that is not a
  // multiple of three leaves the last group short.
  for (int i = 0; i < count; ++i) kinds.push_back(ids[static_cast<std::size_t>(i / 3) % ids.size()]);
  // A Fisher-Yates shuffle from the end. It relies on Range leaving out its upper bound, since on
  // the first pass index i would lie past the end.
  for (std::size_t i = kinds.size(); i > 1; --i)
    std::swap(kinds[i - 1], kinds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
  const int perLayer = 20;
  for (int i = 0; i < count; ++i) {
    // A layer is 5 columns by 4 rows: k = 7 lands in column 2, row 1. The random offsets stop
    // tokens from stacking in neat columns.
    const int layer = i / perLayer, k = i % perLayer;
    const float x = -kHalfWidth + 1.3f + static_cast<float>(k % 5) * 2.4f + engine::Random::Range(-0.3f, 0.3f);
    const float z = kNearZ + 1.4f + static_cast<float>(k / 5) * 2.7f + engine::Random::Range(-0.3f, 0.3f);
    // Layers start 1.6 apart, so 100 tokens fill five layers at heights from 2.0 to 8.4.
    const glm::vec3 p{x, 2.0f + static_cast<float>(layer) * 1.6f, z};
    const glm::vec3 euler{engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f), 0.0f};
    ShowcaseToken::Create(kinds[static_cast<std::size_t>(i)], heap, p, euler);
  }
}

void Build(const ShowcaseOptions& options) {
  engine::LightingSettings& light = engine::LightingSettings::Get();
  // The settings are shared, so they go back to their defaults first; values left by another scene
  // would otherwise show through. The outline settings get the same treatment below.
  light = engine::LightingSettings{};
  light.direction = glm::normalize(glm::vec3(0.5f, -1.0f, 0.45f));
  light.shadowCenter = {0.0f, 0.0f, 0.0f};
  light.shadowRadius = 12.0f;
  light.intensity = 0.7f;
  engine::OutlineSettings::Get() = {};
  engine::OutlineSettings::Get().scale = 1.4f;
  light.ambientSky = {0.50f, 0.52f, 0.60f};
  light.ambientGround = {0.36f, 0.33f, 0.32f};

  auto* camGo = engine::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().SetPosition({0.0f, 16.9f, -14.5f});
  camGo->transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->backgroundColor = {0.98f, 0.86f, 0.80f, 1.0f};
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 100.0f;
  cam->cullingMask = ~(1u << 5);  // layer 5 is the UI's
  camGo->AddComponent<CameraSetting>();

  auto* world = engine::GameObject::Create("World");
  BuildBox(&world->transform());
  ShowcaseTray* tray = BuildTray(&world->transform());
  // The same tilt as the camera's 50 degrees, so that tokens in the tray are turned to match the
  // view. Change the two together.
  tray->faceCamera = {50.0f, 0.0f, 0.0f};
  auto* heap = engine::GameObject::Create("Heap");
  DropTokens(&heap->transform(), options.objectCount);

  auto* control = engine::GameObject::Create("Showcase");
  auto* picker = control->AddComponent<ShowcasePicker>();
  picker->tray = tray;
  if (options.autoplay) {
    auto* autoplay = control->AddComponent<ShowcaseAutoplay>();
    autoplay->tray = tray;
    autoplay->picker = picker;
  }
  ShowcaseUi::Build(options);
}

}  // namespace

void ShowcaseScene::Register(const ShowcaseOptions& options) {
  // The options are captured by value, because the builder runs after this call has returned and
  // the caller's object may be gone.
  engine::SceneManager::RegisterBuilder(kName, [options](engine::Scene&) { Build(options); });
}

}  // namespace content
