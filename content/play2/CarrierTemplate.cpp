/*
 * Builds and registers the storm cloud that carries struck objects away. RegisterCarrierTemplate
 * stores a factory under kCarrierPath and returns the registered prefab; BuildCarrier makes a
 * plain root with a tilted child, so code that turns or moves the root takes the picture along.
 */
#include "content/play2/CarrierTemplate.h"

#include "content/scenes/HudArt.h"
#include "content/showcase/TokenArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace content {
namespace {

// At the scale of 4 the cloud is 9.6 units wide.
constexpr float kSide = 2.4f;  // world units before the carrier's scale of 4

engine::GameObject* BuildCarrier(engine::Transform* parent, bool pictures) {
  engine::GameObject* root = engine::GameObject::Create("Skill_Light_Model2", parent);
  engine::GameObject* look = engine::GameObject::Create("Cloud", &root->transform());
  look->transform().SetLocalEulerAngles({-80.0f, 0.0f, 0.0f});
  engine::Material m;
  m.color = {0.55f, 0.56f, 0.66f, 1.0f};
  // Stays empty when pictures are off, which leads to the same plain box as a picture that cannot
  // be had.
  const engine::Image cloud = pictures ? hud_art::ArtPicture("26c8-fe0f.webp") : engine::Image{};
  if (!cloud.empty()) {
    // White, because Multiply would tint the picture with the grey set above.
    m.color = glm::vec4(1.0f);
    m.texture = TokenArt::PaddedTexture(cloud.width, cloud.height, cloud.pixels.data());
    m.textureMode = engine::TextureMode::Multiply;  // the cloud alone, without its square
    m.transparent = true;
    look->AddComponent<engine::MeshRenderer>(engine::Primitives::Plane(kSide, kSide), m);
  } else {
    // A grey rounded block of 2.4 by 0.4 by 1.44 that needs no texture.
    look->AddComponent<engine::MeshRenderer>(engine::Primitives::RoundedBox({kSide, 0.4f, kSide * 0.6f}, 0.3f, 2), m);
  }
  return root;
}

}  // namespace

const engine::Prefab* RegisterCarrierTemplate(bool pictures) {
  // The flag is captured by value, since the factory runs after this call has ended.
  engine::Resources::Register(kCarrierPath, engine::Prefab("Skill_Light_Model2", [pictures](engine::Transform* parent) {
                                return BuildCarrier(parent, pictures);
                              }));
  return engine::Resources::LoadPrefab(kCarrierPath);
}

}  // namespace content
