/*
 * Builds the heap mode's world under one root: the spawner, the pipes, the walled table, the tray,
 * the boosters and a camera switch. BuildMode1Scene runs the Build helpers in turn, each creating
 * its objects and filling in its component's public references, and then hands the results to the
 * manager, the controller and the prefab settings. The root has to be inactive meanwhile, so that
 * the components wake with their references set. Positions are laid out around the world's origin
 * from the sizes in Mode1Scene, and the HUD additions are made only when a HUD is given.
 */
#include "content/scenes/Mode1Scene.h"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "content/art/ArtPack.h"
#include "content/art/EmojiArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/PanelShapes.h"
#include "content/play1/EmojiTemplates_Model_1.h"
#include "content/scenes/HudArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/input/Screen.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/data/JsonContentError.h"
#include "game/data/JsonList.h"
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/DragAndInteract.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/PrefabSetting.h"
#include "game/play/SkillHandler_Model_1.h"
#include "game/play/Store.h"
#include "game/screens/level/GameSceneUI.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;

constexpr float kTrayZ = Mode1Scene::kNear - 3.2f;
constexpr float kTrayY = 1.0f;
constexpr float kSlotSpacing = 1.75f;
const glm::vec3 kStagingPlace{90.0f, 0.0f, 0.0f};  // out of sight
// Above the walls' top at y = 10, so objects enter the box from over the rim of the walls.
const glm::vec3 kDropPoint{0.0f, 13.0f, 3.0f};

engine::Material Plain(glm::vec3 color, float specular = 0.15f) { return engine::Material::Matte(color, specular); }

// Turns the scene's camera toward the heap while the heap mode is shown, and back after.
class Mode1Camera final : public engine::Component {
 protected:
  void OnEnable() override {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    Transform& t = cam->transform();
    // The pose has to be saved before the first change below, or OnDisable would restore the
    // heap's view instead of the earlier one.
    saved_ = {t.position(), t.rotation(), cam->fieldOfView, cam->nearClipPlane, cam->farClipPlane};
    t.SetPosition(Mode1Scene::kCameraPosition);
    // The look rotation is left-handed, with +z as forward. The up vector works because the view
    // slants; a camera looking straight down would be parallel to it and have no defined roll.
    t.SetRotation(glm::quatLookAtLH(glm::normalize(Mode1Scene::kCameraTarget - Mode1Scene::kCameraPosition),
                                    glm::vec3(0.0f, 1.0f, 0.0f)));
    cam->fieldOfView = Mode1Scene::FieldOfView();
    cam->nearClipPlane = Mode1Scene::kNearPlane;
    cam->farClipPlane = Mode1Scene::kFarPlane;
    camera_ = cam;
  }
  void OnDisable() override {
    // Restores the camera that was changed, not whichever is the main one by now. The weak
    // reference comes back null if that camera was destroyed or none was ever found, and then
    // there is nothing to undo.
    engine::Camera* cam = camera_.get();
    if (!cam) return;
    cam->transform().SetPosition(saved_.position);
    cam->transform().SetRotation(saved_.rotation);
    cam->fieldOfView = saved_.fov;
    cam->nearClipPlane = saved_.nearPlane;
    cam->farClipPlane = saved_.farPlane;
  }

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fov = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
  } saved_;
  engine::WeakRef<engine::Camera> camera_;
};

// Makes a box with a collider, centred on a world position. A visible slab also gets a mesh of the
// same size; `color` matters only for those.
GameObject* Slab(const std::string& name, Transform* parent, glm::vec3 center, glm::vec3 size, bool visible,
                 glm::vec3 color = glm::vec3(0.8f)) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPosition(center);
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  if (visible)
    go->AddComponent<engine::MeshRenderer>(engine::Primitives::RoundedBox(size, 0.3f, 2), Plain(color));
  else
    go->SetLayer(engine::Physics::kIgnoreRaycastLayer);  // a guard: it never stops a pick
  return go;
}

// Lays out the box so that its inner faces match the constants. The table is 1 thick and centred
// at y = -0.5, which puts its top at y = 0. A side wall is 1 thick and centred half a unit
// outside, so the left one at x = -9 has its face at -8.5. The near and far walls are 2 wider than
// the box to close the corners.
DragAndInteract* BuildBox(Transform* root) {
  GameObject* box = GameObject::Create("Box", root);
  const float w = Mode1Scene::kHalfWidth, h = Mode1Scene::kWallHeight;
  const float nearZ = Mode1Scene::kNear, farZ = Mode1Scene::kFar;
  const float depth = farZ - nearZ, midZ = (farZ + nearZ) / 2.0f;
  Slab("Table", &box->transform(), {0.0f, -0.5f, midZ}, {2.0f * w + 2.0f, 1.0f, depth + 2.0f}, true,
       {0.96f, 0.83f, 0.62f});
  // A low visible rim; the walls above it are invisible.
  for (float x : {-w - 0.25f, w + 0.25f})
    Slab("Rim", &box->transform(), {x, 0.4f, midZ}, {0.5f, 0.8f, depth + 1.0f}, true, {0.85f, 0.66f, 0.45f});
  // The rim has three sides only: none is built at the near edge, toward the tray.
  Slab("Rim", &box->transform(), {0.0f, 0.4f, farZ + 0.25f}, {2.0f * w + 1.0f, 0.8f, 0.5f}, true,
       {0.85f, 0.66f, 0.45f});
  auto* picker = GameObject::Create("DragAndInteract", root)->AddComponent<DragAndInteract>();
  picker->Wall_L = Slab("Wall_L", &box->transform(), {-w - 0.5f, h / 2.0f, midZ}, {1.0f, h, depth}, false);
  picker->Wall_R = Slab("Wall_R", &box->transform(), {w + 0.5f, h / 2.0f, midZ}, {1.0f, h, depth}, false);
  picker->Wall_B = Slab("Wall_B", &box->transform(), {0.0f, h / 2.0f, nearZ - 0.5f}, {2.0f * w + 2.0f, h, 1.0f}, false);
  picker->Wall_T = Slab("Wall_T", &box->transform(), {0.0f, h / 2.0f, farZ + 0.5f}, {2.0f * w + 2.0f, h, 1.0f}, false);
  // Wall_T's own z is the far limit the objects watch: the wall's near face.
  picker->Wall_T->transform().SetLocalPosition({0.0f, h / 2.0f, farZ});
  // Makes up for the move just above: the object now sits at z = 11, and the collider's centre at
  // 11.5 still spans 11 to 12. Change the two together, or the wall shifts against the far limit.
  picker->Wall_T->GetComponent<engine::BoxCollider>()->SetCenter({0.0f, 0.0f, 0.5f});
  return picker;
}

// One pulse: at half the period the pipe is wider and shorter, then back to normal. An amplitude
// of 0.04 gives scales of 1.04, 0.96 and 1.04. The first and last keys are equal, so the loop has
// no visible jump.
engine::AnimationClip PipeClip(float amplitude, float period) {
  engine::AnimationClip clip;
  clip.loop = true;
  clip.animateRotation = false;
  clip.keys = {{0.0f, {}, {}, glm::vec3(1.0f)},
               {period / 2.0f, {}, {}, glm::vec3(1.0f + amplitude, 1.0f - amplitude, 1.0f + amplitude)},
               {period, {}, {}, glm::vec3(1.0f)}};
  return clip;
}

// The outer object carries the tilt and the animation, and the mesh hangs below it, so the pulse
// stretches the tube along its own tilted axes. Rotation is left out of the clips, which lets the
// tilt set here stay.
engine::Animation* Pipe(const std::string& name, Transform* parent, glm::vec3 at, float tilt) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPosition(at);
  go->transform().SetEulerAngles({0.0f, 0.0f, tilt});
  GameObject* tube = GameObject::Create("Tube", &go->transform());
  tube->AddComponent<engine::MeshRenderer>(engine::Primitives::Cylinder(1.4f, 6.0f),
                                           Plain({0.36f, 0.62f, 0.86f}, 0.4f));
  auto* anim = go->AddComponent<engine::Animation>();
  // The three clips go from calm to lively: 4% over 0.6 s, 8% over 0.4 s and 12% over 0.3 s.
  anim->AddClip("idle", PipeClip(0.04f, 0.6f));
  anim->AddClip("idle2", PipeClip(0.08f, 0.4f));
  anim->AddClip("start", PipeClip(0.12f, 0.3f));
  return anim;
}

// A short spray of sparks that stays silent until something plays it. The end colour is the start
// colour with zero alpha, so the sparks fade out without changing hue.
engine::ParticleSystem* Burst(const std::string& name, Transform* parent, glm::vec4 color) {
  GameObject* go = GameObject::Create(name, parent);
  auto* p = go->AddComponent<engine::ParticleSystem>();
  p->playOnAwake = false;
  p->burstCount = 18;
  p->startSpeed = 4.0f;
  p->startSize = 0.35f;
  p->startLifetime = 0.5f;
  p->gravity = 4.0f;
  p->duration = 0.2f;
  p->additive = true;
  p->startColor = color;
  p->endColor = glm::vec4(glm::vec3(color), 0.0f);
  return p;
}

// The lightning's strike on a heap object: a burst of yellow sparks, from the pool.
const engine::Prefab* RegisterLightningStrike() {
  // The same path is used to register and to look up, and registering must come first, because
  // LoadPrefab finds only what is registered.
  constexpr const char* kPath = "Prefabs/Model_1/Skill_Light";
  engine::Resources::Register(kPath, engine::Prefab("Skill_Light_Model_1", [](Transform* parent) {
                                GameObject* go = GameObject::Create("Skill_Light_Model_1", parent);
                                auto* p = go->AddComponent<engine::ParticleSystem>();
                                p->playOnAwake = false;
                                p->burstCount = 30;
                                p->startSpeed = 7.0f;
                                p->startSize = 0.45f;
                                p->startLifetime = 0.6f;
                                p->gravity = 2.0f;
                                p->duration = 0.2f;
                                p->additive = true;
                                p->startColor = {1.0f, 0.95f, 0.5f, 1.0f};
                                p->endColor = {1.0f, 0.8f, 0.2f, 0.0f};
                                return go;
                              }));
  return engine::Resources::LoadPrefab(kPath);
}

// Builds the tray from the bottom up: the bar's top is at y = 0.3, the pads fill 0.3 to 0.5, and
// the slots' own points float at y = 1. Pads, warnings and the cover are siblings of the slots, so
// a slot's children are just its two effects.
Store* BuildTray(Transform* root) {
  GameObject* go = GameObject::Create("Store", root);
  auto* store = go->AddComponent<Store>();
  const float width = kSlotSpacing * Mode1Scene::kSlots + 0.8f;
  GameObject* bar = GameObject::Create("TrayBar", &go->transform());
  bar->transform().SetPosition({0.0f, kTrayY - 1.0f, kTrayZ});
  bar->AddComponent<engine::MeshRenderer>(engine::Primitives::RoundedBox({width, 0.6f, kSlotSpacing * 1.3f}, 0.3f, 3),
                                          Plain({0.45f, 0.36f, 0.66f}, 0.25f));
  for (int i = 0; i < Mode1Scene::kSlots; ++i) {
    const glm::vec3 p = Mode1Scene::SlotPosition(i);
    GameObject* slot = GameObject::Create(fmt::format("box_{}", i), &go->transform());
    slot->transform().SetPosition(p);
    Burst("ef_slake", &slot->transform(), {1.0f, 0.9f, 0.5f, 1.0f});
    Burst("ef_teshu", &slot->transform(), {0.6f, 0.9f, 1.0f, 1.0f});
    // Pushed in index order, so storebox[i] is the slot at SlotPosition(i); the list must keep
    // this left-to-right order to match the places on screen.
    store->storebox.push_back(&slot->transform());
    GameObject* pad = GameObject::Create("Pad", &go->transform());
    pad->transform().SetPosition({p.x, kTrayY - 0.6f, p.z});
    pad->AddComponent<engine::MeshRenderer>(
        engine::Primitives::RoundedBox({kSlotSpacing * 0.92f, 0.2f, kSlotSpacing * 0.92f}, 0.2f, 2),
        Plain(hud_art::kSlotColour, 0.2f));
  }
  // The low-space warnings: a red mark over slot 7, or over slot 8 in an eight-slot tray.
  for (int i : {6, 7}) {
    const glm::vec3 p = Mode1Scene::SlotPosition(i);
    GameObject* tip = GameObject::Create(fmt::format("tip{}", i + 1), &go->transform());
    tip->transform().SetPosition({p.x, kTrayY + 1.2f, p.z});
    // The warning stays active but has no size, so it is unseen until something scales it up.
    tip->transform().SetLocalScale(glm::vec3(0.0f));
    tip->AddComponent<engine::MeshRenderer>(engine::Primitives::Sphere(0.35f), Plain({0.95f, 0.25f, 0.3f}));
    (i == 6 ? store->tip7 : store->tip8) = tip;
  }
  const glm::vec3 p8 = Mode1Scene::SlotPosition(Mode1Scene::kSlots - 1);
  GameObject* cover = GameObject::Create("Gird8unlock", &go->transform());
  // The cover spans y = 0.4 to 1.0 over the last slot, index 7, and so hides the top of that
  // slot's pad, which ends at 0.5.
  cover->transform().SetPosition({p8.x, kTrayY - 0.3f, p8.z});
  cover->AddComponent<engine::MeshRenderer>(
      engine::Primitives::RoundedBox({kSlotSpacing * 0.9f, 0.6f, kSlotSpacing * 0.9f}, 0.25f, 2),
      Plain({0.55f, 0.52f, 0.60f}, 0.1f));
  store->Gird8unlock = cover;
  store->Skill_LightPar = &GameObject::Create("Skill_LightPar", &go->transform())->transform();
  return store;
}

// Creates the spawner with its two sets of places: the distant staging point and the tutorial
// spots. The staging point hangs under the root and not under the spawner, which keeps it out of
// the heap's parent.
CreateEmoji_Model_1* BuildSpawner(Transform* root) {
  GameObject* go = GameObject::Create("CreateEmoji", root);
  auto* spawner = go->AddComponent<CreateEmoji_Model_1>();
  GameObject* place = GameObject::Create("CreatePlace", root);
  place->transform().SetPosition(kStagingPlace);
  spawner->CreatePlace = &place->transform();
  // Level 1's spots: rows on the table, in the order the tutorial points at them.
  GameObject* spots = GameObject::Create("turpos", &go->transform());
  for (int i = 0; i < Mode1Scene::kTutorialSpots; ++i) {
    GameObject* spot = GameObject::Create(fmt::format("pos_{}", i), &spots->transform());
    // Four columns, 3 apart, and three rows, 3.5 apart, running from the far side to the near one.
    // Spot 5 is column 1 of row 1, at x = -1.5 and z = 0; spot 11 is at x = 4.5 and z = -3.5. The
    // row needs the integer division i / 4, done before the cast.
    spot->transform().SetLocalPosition(
        {-4.5f + 3.0f * static_cast<float>(i % 4), 1.2f, 3.5f - 3.5f * static_cast<float>(i / 4)});
  }
  spawner->turpos = &spots->transform();
  return spawner;
}

// Snow for the freeze, looping once it is started but not playing by itself. At 25 flakes a second
// living 4 seconds, about 100 are in the air, under the limit of 120; raising the rate or the
// lifetime means raising the limit too.
engine::ParticleSystem* Snow(Transform* parent) {
  GameObject* go = GameObject::Create("ColdSkill", parent);
  go->transform().SetPosition({0.0f, 16.0f, 0.0f});
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = true;
  ps->rateOverTime = 25.0f;
  ps->maxParticles = 120;
  ps->startSpeed = 1.0f;
  ps->startLifetime = 4.0f;
  ps->startSize = 0.5f;
  ps->gravity = 1.0f;
  ps->shape = engine::ParticleSystem::Shape::Sphere;
  ps->shapeRadius = 12.0f;
  ps->startColor = {0.85f, 0.95f, 1.0f, 0.9f};
  ps->endColor = {0.85f, 0.95f, 1.0f, 0.0f};
  return ps;
}

// The play button over the heap, for when the heap is on screen with no level under way.
void BuildPlayButton(GameSceneUI& hud) {
  engine::ui::Button* play = panels::MakeButton("PlaygAME", &hud.transform(), "Play");  // on the HUD's canvas
  panels::RectOf(&play->gameObject()).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {420, 150});
  // The handler keeps a reference to the HUD. The button is a child of that HUD, so it is not
  // meant to outlive it; moving it elsewhere would break this.
  play->onClick.AddListener([&hud] { hud.PlayGame(); });
  play->gameObject().SetActive(false);
  hud.PlaygAME = &play->gameObject();
}

// The order row where Mode 2 shows its progress bar: one picture per target kind with the
// number still to take.
void BuildOrders(GameSceneUI& hud) {
  namespace ui = engine::ui;
  // The progress bar is how the canvas is found, so without it no order row is made and OrderImgs
  // stays empty.
  if (!hud.Model_2_Pro) return;
  Transform* barBack = hud.Model_2_Pro->transform().parent();
  Transform* canvas = barBack->parent();
  // Only the bar's background, with the bar in it, is hidden. The order row is added next to it on
  // the canvas, since a child of the hidden object would not show.
  barBack->gameObject().SetActive(false);
  GameObject* row = panels::MakeNode("Orders", canvas, {900, 120});
  panels::RectOf(row).Place({0.5f, 1.0f}, {0.0f, -212.0f}, {900, 120});
  for (int i = 0; i < Mode1Scene::kOrderImages; ++i) {
    ui::Image* back = panels::MakeImage(fmt::format("Order_{}", i), &row->transform(), "round_rect", {112, 112});
    back->raycastTarget = false;
    back->color = {1.0f, 1.0f, 1.0f, 0.85f};
    // Six pictures 150 apart, centred in the row: x runs from -375 to 375.
    panels::RectOf(&back->gameObject()).anchoredPosition = {-375.0f + 150.0f * static_cast<float>(i), 0.0f};
    ui::Image* icon = panels::MakeImage("icon", &back->transform(), "white", {88, 88});
    icon->raycastTarget = false;
    ui::Text* num = panels::MakeLabel("num", &back->transform(), "0", 44.0f, {0.27f, 0.20f, 0.38f, 1.0f}, {70, 56});
    panels::RectOf(&num->gameObject()).anchoredPosition = {38.0f, -38.0f};
    // The pictures start hidden and are listed from left to right, ready to be switched on for the
    // kinds a level asks for.
    back->gameObject().SetActive(false);
    hud.OrderImgs.push_back(&back->gameObject());
  }
}

// The order images' pictures, one per model.
void AddOrderSprites(bool pictures) {
  engine::ui::SpriteAtlas& atlas = panels::Atlas();
  JsonList tables;
  try {
    tables.JsonModelList(JsonList::LoadTable(JsonList::kModelList));
  } catch (const ContentError&) {
    return;  // the templates log it
  }
  // Decoded when the HUD first shows the kind: a level asks for a handful of the many kinds.
  const ArtPack* pack = pictures ? ArtPack::Shipped() : nullptr;
  // The callback runs after this function has returned and `tables` is gone, so it holds its own
  // copy of the id. The pack is held as a plain pointer and must stay alive until the last picture
  // is decoded.
  for (const auto& [id, model] : tables.JsonModelDataDic)
    atlas.AddDeferred(GameSceneUI::OrderSprite(id), [pack, id = id] {
      engine::Image picture = pack ? pack->Model(id) : engine::Image{};
      return picture.empty() ? EmojiArt::Placeholder(id, 64) : picture;
    });
}

}  // namespace

// Keeps the horizontal view of a 9:16 screen on narrower ones by scaling the tangent of the half
// angle, not the angle itself. On 1080 x 2400 the aspect is 0.45: tan(23°) = 0.4245 times 0.5625 /
// 0.45 gives 0.5306, which is a vertical view of about 55.9 degrees instead of 46.
float Mode1Scene::FieldOfView() {
  constexpr float kDesignAspect = 9.0f / 16.0f;
  const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  if (aspect >= kDesignAspect) return kFieldOfView;
  const float halfTan = std::tan(glm::radians(kFieldOfView) / 2.0f) * kDesignAspect / aspect;
  return glm::degrees(2.0f * std::atan(halfTan));
}

// The row is centred on x = 0, between slots 3 and 4: slot 0 is at -6.125 and slot 7 at 6.125.
glm::vec3 Mode1Scene::SlotPosition(int i) {
  const float x = (static_cast<float>(i) - static_cast<float>(kSlots - 1) / 2.0f) * kSlotSpacing;
  return {x, kTrayY, kTrayZ};
}

// The root, manager, controller and prefabs must be set, since they are used unchecked; the HUD
// may be null. When a HUD is given, its progress bar must already exist for the order row to be
// built.
void BuildMode1Scene(const Mode1SceneParts& parts) {
  Transform* root = &parts.root->transform();
  FillModel1Templates(*parts.prefabs, {parts.pictures});
  AddOrderSprites(parts.pictures);
  CreateEmoji_Model_1* spawner = BuildSpawner(root);
  GameObject* pipes = GameObject::Create("Pipes", root);
  spawner->TrunOutPoint = &GameObject::Create("TrunOutPoint", &pipes->transform())->transform();
  // Set in world space, so the drop point stays put even if the Pipes object is given an offset
  // before this line.
  spawner->TrunOutPoint->SetPosition(kDropPoint);
  parts.controller->guandaoAnim = Pipe("guandao", &pipes->transform(), {-6.0f, 15.0f, 6.0f}, -35.0f);
  parts.controller->guandao2Anim = Pipe("guandao2", &pipes->transform(), {6.0f, 15.0f, 6.0f}, 35.0f);
  BuildBox(root);
  Store* store = BuildTray(root);
  auto* skills = GameObject::Create("SkillHandler_Model_1", root)->AddComponent<SkillHandler_Model_1>();
  skills->ColdSkill = Snow(root);
  // Adding the switch leaves the camera alone while the root is inactive; the view turns when the
  // root is activated and turns back when it is deactivated.
  GameObject::Create("ModeCamera", root)->AddComponent<Mode1Camera>();
  if (parts.hud) {
    BuildOrders(*parts.hud);
    BuildPlayButton(*parts.hud);
  }
  parts.prefabs->Skill_Light = RegisterLightningStrike();

  // The manager gets its references last, when the tray, spawner and boosters are complete.
  parts.manager->Store = store;
  parts.manager->createEmoji_Model_1 = spawner;
  parts.manager->skillHandler_Model_1 = skills;
}

}  // namespace content
