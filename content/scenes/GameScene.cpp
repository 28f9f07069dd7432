#include "content/scenes/GameScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "content/play2/CarrierTemplate.h"
#include "content/play2/EmojiTemplates.h"
#include "content/scenes/GameSceneHud.h"
#include "content/scenes/HudArt.h"
#include "content/scenes/LevelLayout.h"
#include "content/scenes/Mode1Scene.h"
#include "content/scenes/Model2Autoplay.h"
#include "content/scenes/StackFitter.h"
#include "content/showcase/TokenArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/PrefabSetting.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/DragAndInteract_Model2.h"
#include "game/play2/SkillHandler_Model_2.h"
#include "game/play2/SkillTestKeys.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameSceneUI.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;

// The lightning marks: over the objects of layer 3 (about 38) and under the near plane (47)
// for the first two rows of a pre-level lightning (each row is 3 units higher).
constexpr float kMarkHeight = 43.0f;
constexpr float kMarkSpacing = 8.0f;
constexpr float kMarkZ = 10.0f;  // the carrier waits 20 lower, above the tray

constexpr float kStackMargin = 0.03f;  // viewport, around the play area

engine::Material Plain(glm::vec3 color, float specular = 0.15f) { return engine::Material::Matte(color, specular); }

// Half the visible height and width of the view at `distance` in front of the camera.
glm::vec2 HalfView(float distance) {
  const float halfH = distance * std::tan(glm::radians(GameScene::kFieldOfView) / 2.0f);
  const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  return {halfH * aspect, halfH};
}

void SetUpLighting() {
  engine::LightingSettings& light = engine::LightingSettings::Get();
  light = engine::LightingSettings{};
  light.direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
  light.shadowCenter = {0.0f, 10.0f, 0.0f};
  light.shadowRadius = 40.0f;
  light.intensity = 0.75f;
}

engine::Camera* BuildCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform().SetPosition({0.0f, GameScene::kCameraHeight, GameScene::kCameraZ});
  // Looking straight down, the plan's far rows (+z) at the top of the screen.
  go->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto* cam = go->AddComponent<engine::Camera>();
  cam->fieldOfView = GameScene::kFieldOfView;
  cam->nearClipPlane = GameScene::kNearPlane;
  cam->farClipPlane = GameScene::kFarPlane;
  cam->backgroundColor = {0.99f, 0.90f, 0.78f, 1.0f};
  cam->cullingMask = ~(1u << 5);  // layer 5 is the interface's
  return cam;
}

// The padlock printed on the cover of slot 8 (with pictures only: it needs the emoji art).
void AddLock(GameObject& cover, float side, const engine::Material& coverLook) {
  const engine::Image lock = hud_art::ArtPicture("1f512.webp");
  if (lock.empty()) return;
  GameObject* go = GameObject::Create("Lock", &cover.transform());
  go->transform().SetLocalPosition({0.0f, 0.31f, 0.0f});
  engine::Material m = coverLook;
  m.texture = TokenArt::PaddedTexture(lock.width, lock.height, lock.pixels.data());
  m.textureMode = engine::TextureMode::Decal;
  go->AddComponent<engine::MeshRenderer>(engine::Primitives::Plane(side, side), m);
}

// The tray: a bar with eight slot pads under the slots' positions, and the cover of slot 8.
Store_Model_2* BuildTray(Transform* mode2, GameObject*& cover, bool pictures) {
  GameObject* go = GameObject::Create("Store_Model_2", mode2);
  auto* store = go->AddComponent<Store_Model_2>();
  const glm::vec3 first = GameScene::SlotPosition(0), last = GameScene::SlotPosition(GameScene::kSlots - 1);
  const float spacing = (last.x - first.x) / static_cast<float>(GameScene::kSlots - 1);
  const float barY = first.y - 2.0f;
  auto* bar = GameObject::Create("TrayBar", &go->transform());
  bar->transform().SetPosition({0.0f, barY, first.z});
  bar->AddComponent<engine::MeshRenderer>(
      engine::Primitives::RoundedBox({spacing * GameScene::kSlots + 1.0f, 0.8f, spacing * GameScene::kTrayDepth}, 0.35f,
                                     3),
      Plain({0.45f, 0.36f, 0.66f}, 0.25f));
  for (int i = 0; i < GameScene::kSlots; ++i) {
    const glm::vec3 p = GameScene::SlotPosition(i);
    auto* slot = GameObject::Create(fmt::format("box_{}", i), &go->transform());
    slot->transform().SetPosition(p);
    store->storebox.push_back(&slot->transform());
    auto* pad = GameObject::Create("Pad", &go->transform());
    pad->transform().SetPosition({p.x, barY + 0.5f, p.z});
    pad->AddComponent<engine::MeshRenderer>(
        engine::Primitives::RoundedBox({spacing * 0.94f, 0.2f, spacing * 0.94f}, 0.2f, 2),
        Plain(hud_art::kSlotColour, 0.2f));
  }
  const glm::vec3 p8 = GameScene::SlotPosition(GameScene::kSlots - 1);
  cover = GameObject::Create("Gird8unlock", &go->transform());
  cover->transform().SetPosition({p8.x, barY + 0.9f, p8.z});
  const engine::Material coverLook = Plain({0.55f, 0.52f, 0.60f}, 0.1f);
  cover->AddComponent<engine::MeshRenderer>(
      engine::Primitives::RoundedBox({spacing * 0.9f, 0.6f, spacing * 0.9f}, 0.25f, 2), coverLook);
  if (pictures) AddLock(*cover, spacing * 0.7f, coverLook);
  store->Skill_LightPar = &GameObject::Create("Skill_LightPar", &go->transform())->transform();
  // The lightning's three marks: in front of the stack, above its middle. The carrier comes
  // when a lightning strikes (CitiePar stays empty until then).
  for (int i = 0; i < 3; ++i) {
    auto* mark = GameObject::Create(fmt::format("Skill_LightBox_{}", i), &go->transform());
    mark->transform().SetPosition(
        {kMarkSpacing * static_cast<float>(i - 1), kMarkHeight, GameScene::kCameraZ + kMarkZ});
    store->Skill_LightBox_Model2.push_back(mark);
  }
  return store;
}

// Snow falling over the screen while a freeze runs: the camera looks down, so the flakes shoot
// towards it from a wide plate and drift.
engine::ParticleSystem* BuildColdSkill(Transform* parent, float y, glm::vec2 half) {
  GameObject* go = GameObject::Create("ColdSkill", parent);
  go->transform().SetPosition({0.0f, y - 30.0f, GameScene::kCameraZ});
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = true;
  ps->rateOverTime = 25.0f;
  ps->maxParticles = 120;
  ps->startSpeed = 2.0f;
  ps->startSpeedRandom = 0.5f;
  ps->startLifetime = 3.0f;
  ps->startSize = 0.8f;
  ps->startSizeRandom = 0.4f;
  ps->burstCount = 30;
  ps->gravity = 0.0f;
  ps->shape = engine::ParticleSystem::Shape::Sphere;
  ps->shapeRadius = std::max(half.x, half.y);
  // Ice blue rather than white: the flakes show on the light background.
  ps->startColor = {0.45f, 0.72f, 1.0f, 0.95f};
  ps->endColor = {0.6f, 0.82f, 1.0f, 0.0f};
  return ps;
}

void Build(const GameScene::Options& options) {
  SetUpLighting();
  BuildCamera();

  // Built inactive: every component wakes up with its references in place, the manager first.
  GameObject* managerGo = GameObject::Create("GameManager");
  managerGo->SetActive(false);
  auto* gm = managerGo->AddComponent<GameManager>();
  auto* skills = managerGo->AddComponent<SkillHandler_Model_2>();
  auto* controller = managerGo->AddComponent<GamePlayController>();
  auto* spawner = managerGo->AddComponent<CreateEmoji>();
  auto* prefabs = managerGo->AddComponent<PrefabSetting>();
  Model2TemplateOptions templates;
  templates.pictures = options.pictures;
  FillPrefabSetting(*prefabs, templates);
  prefabs->Skill_Light_Model2 = RegisterCarrierTemplate(options.pictures);

  GameObject* pool = GameObject::Create("PoolTranform");

  GameObject* mode1 = GameObject::Create("Mode_1");
  mode1->SetActive(false);
  GameSceneUI* hud1 = BuildGameSceneHud(&mode1->transform(), prefabs->TouchEffct);
  BuildMode1Scene({mode1, gm, controller, prefabs, hud1, options.pictures});

  GameObject* mode2 = GameObject::Create("Mode_2");
  mode2->SetActive(false);
  GameObject* cover = nullptr;
  Store_Model_2* store = BuildTray(&mode2->transform(), cover, options.pictures);
  GameObject* place = GameObject::Create("Model_2_CreatePlace", &mode2->transform());
  auto* fitter = place->AddComponent<StackFitter>();
  fitter->area = {kStackMargin, GameScene::TrayTopViewportY() + kStackMargin, 1.0f - kStackMargin,
                  layout::FromTop(layout::kHudBottom) - kStackMargin};
  GameObject* staging = GameObject::Create("EmojiObjStaging", &mode2->transform());
  // On a narrow screen the slots are smaller: the picked tokens shrink with them.
  staging->transform().SetLocalScale(
      glm::vec3(std::min(1.0f, GameScene::kSlotRoom * GameScene::SlotSpacing() / GameScene::kLargestTrayToken)));
  GameObject::Create("DragAndInteract_Model2", &mode2->transform())->AddComponent<DragAndInteract_Model2>();
  if (options.autoplay) GameObject::Create("Model2Autoplay", &mode2->transform())->AddComponent<Model2Autoplay>();
  if (options.developer) GameObject::Create("SkillTestKeys", &mode2->transform())->AddComponent<SkillTestKeys>();
  GameSceneUI* hud2 = BuildGameSceneHud(&mode2->transform(), prefabs->TouchEffct);
  // Effects in front of the camera, high on the screen, just under the near plane.
  const float fxY = GameScene::kCameraHeight - GameScene::kNearPlane - 3.0f;
  const glm::vec2 fxHalf = HalfView(GameScene::kCameraHeight - fxY);
  for (GameSceneUI* hud : {hud1, hud2}) {
    hud->GreatePar->transform().SetPosition({0.0f, fxY, GameScene::kCameraZ});
  }

  spawner->Model_2_CreatePlace = &place->transform();
  gm->gameSceneUI = hud1;
  gm->prefabSetting = prefabs;
  gm->createEmoji = spawner;
  gm->PoolTranform = &pool->transform();
  gm->Mode_1 = mode1;
  gm->StoreModel2 = store;
  gm->Mode_2 = mode2;
  gm->EmojiObjStaging = &staging->transform();
  gm->gameSceneUI_Model_2 = hud2;
  gm->Gird8unlock = cover;
  gm->skillHandler_Model_2 = skills;
  skills->ColdSkill = BuildColdSkill(&mode2->transform(), fxY, fxHalf);

  managerGo->SetActive(true);
  controller->UseJsonList(gm->jsonList);
  controller->BuildLevel_Model_2 = [spawner] { spawner->CreateKuang(); };
  mode1->SetActive(true);
  mode2->SetActive(true);
  if (options.rootsHidden) {
    mode1->SetActive(false);
    mode2->SetActive(false);
  }
}

}  // namespace

float GameScene::SlotSpacing() {
  const glm::vec2 half = HalfView(kCameraHeight - kTrayHeight);
  return 2.0f * std::min(half.x, half.y * kWidestTrayAspect) * kTrayWidthFraction / static_cast<float>(kSlots);
}

// Half the bar's depth as a fraction of the screen's height.
static float TrayHalfDepthViewport() {
  return GameScene::SlotSpacing() * GameScene::kTrayDepth / 2.0f /
         (2.0f * HalfView(GameScene::kCameraHeight - GameScene::kTrayHeight).y);
}

float GameScene::TrayViewportY() {
  return layout::FromBottom(layout::kSkillRowTop + layout::kTrayGap) + TrayHalfDepthViewport();
}

float GameScene::TrayTopViewportY() { return TrayViewportY() + TrayHalfDepthViewport(); }

glm::vec3 GameScene::SlotPosition(int i) {
  const glm::vec2 half = HalfView(kCameraHeight - kTrayHeight);
  const float z = kCameraZ + (TrayViewportY() - 0.5f) * 2.0f * half.y;
  const float x = (static_cast<float>(i) - static_cast<float>(kSlots - 1) / 2.0f) * SlotSpacing();
  return {x, kTrayHeight, z};
}

void GameScene::Register(const Options& options) {
  engine::SceneManager::RegisterBuilder(kName, [options](engine::Scene&) { Build(options); });
}

}  // namespace content
