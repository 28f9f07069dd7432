#pragma once
#include <memory>

#include <glm/glm.hpp>

namespace engine {
namespace gl {
class Texture;
}  // namespace gl

// How a material's texture meets its colour.
enum class TextureMode {
  Multiply,  // texel x colour, alpha too (sprites, tinted textures)
  Decal,     // the texel is painted over the colour by its alpha (a picture printed on a toy);
             // decal textures hold colour premultiplied by alpha
};

// Surface settings of a renderer. Held by value, so each renderer can fade its own colour;
// the texture is shared.
struct Material {
  glm::vec4 color{1.0f};
  std::shared_ptr<gl::Texture> texture;
  TextureMode textureMode = TextureMode::Multiply;
  bool transparent = false;  // blended and drawn after opaque objects, back to front
  bool unlit = false;        // ignores the light (effects, backgrounds)
  float specular = 0.25f;    // strength of the key light's highlight
  float shininess = 32.0f;
  glm::vec4 emission{0.0f};  // added after lighting

  // An opaque, softly lit colour (scenery: boxes, trays, frames).
  static Material Matte(glm::vec3 rgb, float specularStrength) {
    Material m;
    m.color = glm::vec4(rgb, 1.0f);
    m.specular = specularStrength;
    m.shininess = 16.0f;
    return m;
  }
};

}  // namespace engine
