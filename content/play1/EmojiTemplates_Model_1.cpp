/*
 * Registers one object template per model of the model table for the heap mode and fills the
 * registry's Mode 1 array. FillModel1Templates reads the table, then registers a factory under
 * each model's path; the factory runs BuildObject, which assembles the token's mesh, collider,
 * body and Emoji component. The materials come from TokenMaterials, whose shared state is kept
 * alive by the factories, so objects of one kind reuse one picture.
 */
#include "content/play1/EmojiTemplates_Model_1.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "content/play2/EmojiTemplates.h"
#include "content/showcase/TokenArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/JsonContentError.h"
#include "game/data/JsonList.h"
#include "game/play/Emoji.h"
#include "game/play/PrefabSetting.h"

namespace content {
namespace {

constexpr int kCollectKind = 1001;
constexpr float kDrag = 0.1f;
// Six times the linear drag, so a token falls almost freely while its tumbling dies down sooner.
constexpr float kAngularDrag = 0.6f;
constexpr float kFriction = 0.5f;

// A slow, endless sparkle without bursts: 6 particles a second living 0.9 seconds keep about 5 in
// view. With no gravity they hang around the object and fade out through the end colour's zero
// alpha.
engine::ParticleSystem* Sparkle(engine::GameObject& root, float radius) {
  engine::GameObject* go = engine::GameObject::Create("EffectPar", &root.transform());
  go->SetLayer(engine::kLayerObjects);
  auto* p = go->AddComponent<engine::ParticleSystem>();
  p->playOnAwake = true;
  p->loop = true;
  p->rateOverTime = 6.0f;
  p->burstCount = 0;
  p->startSpeed = 0.5f;
  p->startSize = 0.3f;
  p->gravity = 0.0f;
  p->shapeRadius = radius;
  p->startLifetime = 0.9f;
  p->additive = true;
  p->startColor = glm::vec4(0.7f, 0.9f, 1.0f, 1.0f);
  p->endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  return p;
}

engine::GameObject* BuildObject(const engine::Material& look, int modelId, engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create(fmt::format("Emoji_{}", modelId), parent);
  root->SetTag(Emoji::kPickableTag);
  root->SetLayer(engine::kLayerObjects);
  const auto& mesh = TokenArt::Get().mesh();
  engine::GameObject* body = engine::GameObject::Create(Emoji::kBodyName, &root->transform());
  body->SetLayer(engine::kLayerObjects);
  auto* renderer = body->AddComponent<engine::MeshRenderer>(mesh, look);

  // The collider fits the main mesh at the size the object gives it in the heap.
  const glm::vec3 edges = mesh->bounds().size();
  // The body is not scaled in this function, so the collider, which sits on the root, has to
  // multiply the mesh's edges by the heap size itself. With edges of 2, 2 and 0.5 and a size of
  // 1.2, the radius is 1.2 and the height 0.6.
  const float size = Emoji::PreSizeFor(std::max({edges.x, edges.y, edges.z}));
  auto* collider = root->AddComponent<engine::CylinderCollider>();
  collider->SetDirection(engine::ColliderAxis::Z);
  collider->SetRoundedRim(true);  // as the token mesh is
  // The wider of the two sides counts, so the cylinder encloses a mesh that is not quite round.
  collider->SetRadius(std::max(edges.x, edges.y) / 2.0f * size);
  collider->SetHeight(edges.z * size);
  collider->SetCenter(mesh->bounds().center * size);
  collider->SetFriction(kFriction);
  auto* rigidBody = root->AddComponent<engine::RigidBody>();
  rigidBody->SetDrag(kDrag);
  rigidBody->SetAngularDrag(kAngularDrag);

  // Last, so that its first reset finds the children in place.
  auto* emoji = root->AddComponent<Emoji>();
  emoji->emojiID = modelId;
  emoji->meshFilters = {renderer};
  emoji->IsCollectItem = modelId == kCollectKind;
  // Three kinds count as booster items here; the Mode 2 templates mark 2001 and 2002.
  emoji->IsProSkillItem = modelId == 2001 || modelId == 2002 || modelId == 2003;
  if (emoji->IsCollectItem) emoji->EffectPar = Sparkle(*root, size);
  return root;
}

}  // namespace

// Registration and loading both go through this path, so its form can change here alone.
std::string Model1TemplatePath(int modelId) { return fmt::format("Prefabs/Model_1/Emoji_{}", modelId); }

// The table is read before the setting is touched: on a ContentError the array and the probe keep
// what they held.
void FillModel1Templates(PrefabSetting& setting, const Model1TemplateOptions& options) {
  JsonList tables;
  try {
    tables.JsonModelList(JsonList::LoadTable(JsonList::kModelList));
  } catch (const ContentError& e) {
    spdlog::error("Mode 1 object templates: {}", e.what());
    return;
  }
  Model2TemplateOptions look;
  look.pictures = options.pictures;
  auto paint = TokenMaterials(look);
  // Cleared so that a second call replaces the templates instead of adding them again.
  setting.emojiObjects.clear();
  for (const auto& [id, model] : tables.JsonModelDataDic) {
    const std::string path = Model1TemplatePath(id);
    // The factory runs long after this function has returned, so it holds copies of the paint
    // function and the id rather than references into the local tables.
    engine::Resources::Register(
        path, engine::Prefab(fmt::format("Emoji_{}", id), [paint, id = id](engine::Transform* parent) {
          return BuildObject(paint(id), id, parent);
        }));
    setting.emojiObjects.push_back(engine::Resources::LoadPrefab(path));
  }
  // Tells the registry how to read a template's id from its Emoji component.
  setting.emojiIdProbe = PrefabSetting::ProbeOf<Emoji>([](const Emoji& e) { return e.emojiID; });
}

}  // namespace content
