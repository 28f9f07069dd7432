/*
 * Builds the stacked-frame mode's token templates and fills the registry with them, the frames and
 * the interface effects. FillPrefabSetting is the entry point; RegisterModel2EmojiTemplates reads
 * the model table and registers a factory per model, and BuildObject assembles the token, its gold
 * coat, particles and collider. The factories share one TemplateArt, which makes meshes and
 * textures on demand and keeps them by model id. TokenMaterials offers the token's look to other
 * modes through a TemplateArt of its own.
 */
#include "content/play2/EmojiTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "content/art/ArtPack.h"
#include "content/art/EmojiArt.h"
#include "content/play2/EffectTemplates.h"
#include "content/play2/KuangTemplates.h"
#include "content/scenes/HudArt.h"
#include "content/showcase/TokenArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/JsonContentError.h"
#include "game/data/JsonList.h"
#include "game/play/PrefabSetting.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangClass.h"

namespace content {
namespace {

constexpr float kCoatGrowth = 1.07f;    // the coat sits just outside the token
constexpr float kCoatThickness = 1.3f;  // relative to the token's
// 12 sectors by 3 rings divide the coat into 36 chunks.
constexpr int kChunkSectors = 12;
constexpr int kChunkRings = 3;
constexpr float kChunksLostPerStage = 0.22f;

// A fully saturated colour for a hue in turns: 0 gives the distances 3, 1 and 1, which less one
// and clamped make pure red; 1/3 gives green and 2/3 blue.
glm::vec3 Hue(float h) {
  const glm::vec3 k = glm::abs(glm::fract(glm::vec3(h) + glm::vec3(0.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f);
  return glm::clamp(k - 1.0f, 0.0f, 1.0f);
}

// A stable pseudo-random value in [0, 1) for a coat chunk, so every stage breaks the same way.
float ChunkValue(int sector, int ring) {
  // The multipliers keep sector and ring apart and the shifts mix the high bits into the low ones,
  // which the remainder below relies on. The result moves in steps of 0.001.
  std::uint32_t h = static_cast<std::uint32_t>(sector * 73856093) ^ static_cast<std::uint32_t>(ring * 19349663);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 1000u) / 1000.0f;
}

// The coat at `stage`: the full shell with the chunks of the first stage * 22 % broken away.
std::shared_ptr<engine::Mesh> CoatStage(const engine::Mesh& shell, int stage) {
  // A chunk goes once its fixed value falls below this share, so damage only grows: a value of
  // 0.30 survives stage 1 (0.22) and is gone at 0.44. Stage 0 loses nothing, as no value is below
  // 0.
  const float lost = kChunksLostPerStage * static_cast<float>(stage);
  const auto& v = shell.vertices();
  const auto& idx = shell.indices();
  std::vector<std::uint32_t> kept;
  // A triangle belongs to the chunk its centre lies in and is kept or dropped whole, so breaks
  // follow the mesh's edges.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const glm::vec3 c = (v[idx[i]].position + v[idx[i + 1]].position + v[idx[i + 2]].position) / 3.0f;
    const float angle = std::atan2(c.y, c.x) + 3.14159265f;
    // An angle of exactly a full turn would give sector 12; the minimum puts it back into 11.
    const int sector = std::min(kChunkSectors - 1, static_cast<int>(angle / (2.0f * 3.14159265f) * kChunkSectors));
    // The distance from the disc's axis picks the ring: 0.5 gives 1.40 and so ring 1. Anything
    // beyond the last ring counts as ring 2.
    const int ring = std::min(kChunkRings - 1, static_cast<int>(glm::length(glm::vec2(c)) / kCoatGrowth * kChunkRings));
    if (ChunkValue(sector, ring) >= lost) kept.insert(kept.end(), {idx[i], idx[i + 1], idx[i + 2]});
  }
  // The vertices are passed on whole and just the index list shrinks, so the stages share one
  // vertex numbering.
  return std::make_shared<engine::Mesh>(fmt::format("gold_coat_{}", stage), v, std::move(kept));
}

// The picture as a gold relief: its shape raised by brightness, lit from the top left, in gold.
engine::Image GoldRelief(const engine::Image& picture) {
  engine::Image out = engine::Image::Filled(picture.width, picture.height, {0, 0, 0, 0});
  // Height is alpha times brightness, from 0.4 for opaque black to 1 for white, so even a dark
  // shape stands out from the transparent ground. Coordinates are clamped, so reading past the
  // border repeats the edge pixel.
  auto height = [&](int x, int y) {
    x = std::clamp(x, 0, picture.width - 1);
    y = std::clamp(y, 0, picture.height - 1);
    const glm::vec4 p = glm::vec4(picture.Pixel(x, y)) / 255.0f;
    return p.a * (0.4f + 0.6f * glm::dot(glm::vec3(p), glm::vec3(0.3f, 0.59f, 0.11f)));
  };
  // A 512-pixel picture gives 5; the minimum of 1 keeps the two samples apart in small pictures.
  const int step = std::max(1, picture.width / 96);  // the bevel's width, a hundredth of the picture
  const glm::vec3 gold{1.0f, 0.80f, 0.30f};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const float a = picture.Pixel(x, y).a / 255.0f;
      // Empty pixels keep the transparent fill, so no gold square appears around the shape.
      if (a <= 0.0f) continue;
      const float light = height(x - step, y - step) - height(x + step, y + step);
      // On an even patch light is 0 and the shade runs from 0.86 for black to 1.07 for white; the
      // limits keep steep edges from turning black or burning out.
      const float shade = std::clamp(0.72f + 0.35f * height(x, y) + 2.2f * light, 0.25f, 1.35f);
      // A shade above 1 would push red past 255, which does not fit the byte it is cast to.
      const glm::vec3 c = glm::clamp(gold * shade, 0.0f, 1.0f) * 255.0f;
      out.SetPixel(x, y,
                   {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b),
                    static_cast<std::uint8_t>(a * 255.0f)});
    }
  return out;
}

// Two kinds of effect in the same gold: glitter loops gently, about 4 or 5 particles at a time,
// while the other throws a burst of 16 that falls under gravity. Neither plays on its own; the
// object starts them.
engine::ParticleSystem* Particles(engine::GameObject& root, const std::string& name, bool glitter) {
  engine::GameObject* go = engine::GameObject::Create(name, &root.transform());
  go->SetLayer(engine::kLayerObjects);
  auto* p = go->AddComponent<engine::ParticleSystem>();
  p->playOnAwake = false;
  p->startColor = glm::vec4(1.0f, 0.86f, 0.35f, 1.0f);
  p->endColor = glm::vec4(1.0f, 0.98f, 0.8f, 0.0f);
  p->additive = true;
  if (glitter) {
    p->loop = true;
    p->rateOverTime = 5.0f;
    p->burstCount = 0;
    p->startSpeed = 0.6f;
    p->startSize = 0.25f;
    p->gravity = 0.0f;
    p->shapeRadius = 1.2f;
    p->startLifetime = 0.9f;
  } else {
    p->burstCount = 16;
    p->startSpeed = 5.0f;
    p->startSize = 0.3f;
    p->gravity = 9.0f;
    p->startLifetime = 0.6f;
    p->duration = 0.3f;
  }
  return p;
}

// What every template shares: meshes, the gold material and the pictures, made on first use.
class TemplateArt {
 public:
  explicit TemplateArt(Model2TemplateOptions options) : options_(options) {}

  const std::shared_ptr<engine::Mesh>& Body() { return TokenArt::Get().mesh(); }

  // The coat is the token's own shape (its picture's places included), grown a little; the
  // template scales it (kCoatGrowth, kCoatThickness).
  const std::array<std::shared_ptr<engine::Mesh>, Emoji_Model_2::kGoldStages>& Coat() {
    // The stages are made together, so the first one tells whether they all exist.
    if (!coat_[0])
      for (int s = 0; s < Emoji_Model_2::kGoldStages; ++s) coat_[static_cast<std::size_t>(s)] = CoatStage(*Body(), s);
    return coat_;
  }

  // Polished gold with the object's outline struck into it, as on a medal.
  engine::Material Gold(int modelId) {
    engine::Material m;
    m.color = glm::vec4(0.93f, 0.68f, 0.18f, 1.0f);
    m.specular = 1.0f;
    m.shininess = 96.0f;
    m.emission = glm::vec4(0.10f, 0.06f, 0.0f, 0.0f);
    // Without pictures the coat is plain gold and the art pack is not asked for.
    if (!options_.pictures) return m;
    // A reference into the map, so the texture assigned below is kept for the next call. If there
    // is no art for the kind, the entry stays empty and the gold stays plain.
    auto& texture = reliefs_[modelId];
    const ArtPack* pack = ArtPack::Shipped();
    // Made when a gold object of the kind is first drawn, like the picture itself.
    if (!texture && pack && pack->HasModel(modelId)) {
      // The size is available without decoding, which lets the texture be set up now and filled
      // later.
      const glm::ivec2 size = pack->ModelSize(modelId);
      texture = TokenArt::DeferredPaddedTexture(size.x, size.y, [pack, modelId, size] {
        const engine::Image picture = pack->Model(modelId);
        // The size is already fixed, so a picture that fails to decode is replaced by a
        // transparent one of the same size.
        return picture.empty() ? engine::Image::Filled(size.x, size.y, {0, 0, 0, 0}) : GoldRelief(picture);
      });
    }
    if (texture) {
      m.texture = texture;
      m.textureMode = engine::TextureMode::Decal;
    }
    return m;
  }

  // The token's own look: its picture as a decal on an off-white body, or a pale colour per kind
  // when pictures are off.
  engine::Material BodyMaterial(int modelId) {
    engine::Material m;
    m.specular = 0.45f;
    m.shininess = 48.0f;
    if (!options_.pictures) {
      // Each id moves the hue by 0.137 of a turn, so neighbouring ids look different: 1001 gives
      // 137.137 and so hue 0.137. Mixing in 30 % white softens it.
      m.color =
          glm::vec4(glm::mix(Hue(std::fmod(static_cast<float>(modelId) * 0.137f, 1.0f)), glm::vec3(1.0f), 0.3f), 1.0f);
      return m;
    }
    m.color = glm::vec4(0.97f, 0.95f, 0.92f, 1.0f);
    m.texture = Picture(modelId);
    m.textureMode = engine::TextureMode::Decal;
    return m;
  }

 private:
  // Decoded when a token of the kind is first drawn: the home and the levels without the kind
  // never pay for it.
  std::shared_ptr<engine::gl::Texture> Picture(int modelId) {
    auto& texture = pictures_[modelId];
    if (texture) return texture;
    if (const ArtPack* pack = ArtPack::Shipped()) {
      // A kind the pack does not know gets the standard side, so the placeholder has a size to be
      // drawn at.
      const glm::ivec2 size = pack->HasModel(modelId) ? pack->ModelSize(modelId) : glm::ivec2(kModelSide);
      texture = TokenArt::DeferredPaddedTexture(size.x, size.y, [pack, modelId, size] {
        engine::Image picture = pack->Model(modelId);
        return picture.empty() ? EmojiArt::Placeholder(modelId, size.x) : picture;
      });
    } else {
      // With no pack at all the picture is drawn at once, not on first use.
      const std::vector<std::uint8_t> face = DrawFallbackPicture(modelId, kModelSide);
      texture = TokenArt::PaddedTexture(kModelSide, kModelSide, face.data());
    }
    return texture;
  }

  Model2TemplateOptions options_;
  // Keyed by model id, so all objects of a kind share one picture and one relief.
  std::map<int, std::shared_ptr<engine::gl::Texture>> pictures_, reliefs_;
  std::array<std::shared_ptr<engine::Mesh>, Emoji_Model_2::kGoldStages> coat_;
};

// Assembles one object with its root at the token's underside. Body, coat and collider are centred
// half a thickness higher, so placing the root on a surface rests the token on it.
engine::GameObject* BuildObject(TemplateArt& art, const ModelData& model, engine::Transform* parent) {
  const float r = EmojiLook::RadiusFor(model.Unitsize);
  const float thickness = EmojiLook::kThickness * r;
  engine::GameObject* root = engine::GameObject::Create(fmt::format("Emoji_Model_2_{}", model.ModelID), parent);
  root->SetTag("Emoji");
  root->SetLayer(engine::kLayerObjects);

  // The token lies flat: its disc axis turns from z to y, the picture's top towards +z.
  const glm::vec3 lying{90.0f, 0.0f, 0.0f};
  engine::GameObject* body = engine::GameObject::Create(Emoji_Model_2::kBodyName, &root->transform());
  body->SetLayer(engine::kLayerObjects);
  body->transform().SetLocalPosition({0.0f, thickness / 2.0f, 0.0f});
  body->transform().SetLocalEulerAngles(lying);
  body->transform().SetLocalScale(glm::vec3(r));
  auto* bodyRenderer = body->AddComponent<engine::MeshRenderer>(art.Body(), art.BodyMaterial(model.ModelID));

  const auto& coat = art.Coat();
  const engine::Material gold = art.Gold(model.ModelID);
  engine::GameObject* shell = engine::GameObject::Create(Emoji_Model_2::kGoldName, &root->transform());
  shell->SetLayer(engine::kLayerObjects);
  shell->transform().SetLocalPosition({0.0f, thickness / 2.0f, 0.0f});
  shell->transform().SetLocalEulerAngles(lying);
  // The scale applies before the turn, so z is still the thickness: a radius of 1.5 gives 1.605
  // across and 1.95 along the axis. Being larger each way keeps the coat from flickering through
  // the body.
  shell->transform().SetLocalScale(r * glm::vec3(kCoatGrowth, kCoatGrowth, kCoatThickness));
  // Starts as the unbroken stage 0 and switched off: a new object is an ordinary one until it is
  // made gold.
  shell->AddComponent<engine::MeshRenderer>(coat[0], gold);
  shell->SetActive(false);

  engine::ParticleSystem* glitter = Particles(*root, "GoldPar", true);
  // Follows the token's size instead of the general 1.2: a radius of 1.75 gives 1.4.
  glitter->shapeRadius = r * 0.8f;
  engine::ParticleSystem* crack0 = Particles(*root, "GoldCrack_0", false);
  engine::ParticleSystem* crack1 = Particles(*root, "GoldCrack_1", false);

  auto* collider = root->AddComponent<engine::CylinderCollider>();
  // The root is not turned as the body is, so the disc's axis is y here, not z as in the heap
  // mode.
  collider->SetDirection(engine::ColliderAxis::Y);
  collider->SetRadius(r);
  collider->SetHeight(thickness);
  collider->SetCenter({0.0f, thickness / 2.0f, 0.0f});
  auto* rigidBody = root->AddComponent<engine::RigidBody>();
  // Kinematic, so gravity and contacts do not move the stacked tokens.
  rigidBody->SetKinematic(true);

  // Last, so that its first reset finds the children in place.
  auto* emoji = root->AddComponent<Emoji_Model_2>();
  emoji->emojiID = model.ModelID;
  emoji->EmojiName = model.Memo;
  emoji->IsProSkillItem = model.ModelID == 2001 || model.ModelID == 2002;
  emoji->meshFilters = {bodyRenderer};
  // All the coat stages, in order of damage, for the component to swap between.
  emoji->mesh = coat;
  emoji->GoldMaterial = gold;
  emoji->InitMaterial = bodyRenderer->material;
  emoji->GoldPar = glitter;
  emoji->GoldClickPar = {crack0, crack1};
  return root;
}

}  // namespace

// Sorts the table's unit sizes into three radii. The largest limit is tested first: 2 gives 1.75,
// 1.5 gives 1.65, and anything smaller 1.5.
float EmojiLook::RadiusFor(float unitSize) {
  if (unitSize >= 2.0f) return 1.75f;
  if (unitSize >= 1.5f) return 1.65f;
  return 1.5f;
}

// The returned function owns its TemplateArt, so copies of it share textures and keep them alive.
// They are not shared with the templates registered below.
std::function<engine::Material(int)> TokenMaterials(const Model2TemplateOptions& options) {
  return [art = std::make_shared<TemplateArt>(options)](int modelId) { return art->BodyMaterial(modelId); };
}

std::string Model2TemplatePath(int modelId) { return fmt::format("Prefabs/Model_2/Emoji_{}", modelId); }

// Returns the prefabs in the table's order, or an empty list when the table cannot be read.
std::vector<const engine::Prefab*> RegisterModel2EmojiTemplates(const Model2TemplateOptions& options) {
  std::vector<const engine::Prefab*> registered;
  JsonList tables;
  try {
    tables.JsonModelList(JsonList::LoadTable(JsonList::kModelList));
  } catch (const ContentError& e) {
    spdlog::error("object templates: {}", e.what());
    return registered;
  }
  auto art = std::make_shared<TemplateArt>(options);
  for (const auto& [id, model] : tables.JsonModelDataDic) {
    const std::string path = Model2TemplatePath(id);
    // The factory copies the model's record, because the tables are local and gone by the time it
    // runs; the shared art lives on through it.
    engine::Resources::Register(
        path, engine::Prefab(fmt::format("Emoji_Model_2_{}", id), [art, model = model](engine::Transform* parent) {
          return BuildObject(*art, model, parent);
        }));
    registered.push_back(engine::Resources::LoadPrefab(path));
  }
  return registered;
}

// Tells the registry where to read the id of a token and of a frame, so it can index them by id.
void UseModel2IdProbes(PrefabSetting& setting) {
  setting.Model_2_emojiIdProbe =
      PrefabSetting::ProbeOf<Emoji_Model_2>([](const Emoji_Model_2& e) { return e.emojiID; });
  setting.Kuang_IdProbe = PrefabSetting::ProbeOf<KuangClass>([](const KuangClass& k) { return k.id; });
}

// Replaces the Mode 2 arrays, the probes and the three effect prefabs. An unreadable model table
// leaves the object array empty, while frames and effects are still filled in.
void FillPrefabSetting(PrefabSetting& setting, const Model2TemplateOptions& options) {
  setting.Model_2_emojiObjects = RegisterModel2EmojiTemplates(options);
  setting.Kuang_PreObjects = RegisterKuangTemplates();
  UseModel2IdProbes(setting);
  hud_art::AddHudSprites(options.pictures);  // the effects show the HUD's star and coin
  const EffectTemplates effects = RegisterEffectTemplates();
  setting.Ef_HitPartic = effects.hit;
  setting.Ef_Gold_HitPartic = effects.gold;
  setting.TouchEffct = effects.touch;
}

}  // namespace content
