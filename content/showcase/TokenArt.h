#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/Texture.h"

namespace content {

// The look of a toy token: the shared rounded-disc mesh and, per model id, a material with the
// kind's picture printed on both faces over a soft body colour.
class TokenArt {
 public:
  static constexpr float kRadius = 1.0f;
  static constexpr float kThickness = 0.42f;

  TokenArt();
  ~TokenArt();
  static TokenArt& Get();
  // `count` model ids of ordinary kinds that have pictures (drawn faces stand in without the art).
  std::vector<int> Kinds(int count);
  const std::shared_ptr<engine::Mesh>& mesh();
  engine::Material MaterialFor(int modelId);
  // Pads a picture with a clear margin so the disc's rim (and mip levels) never pick up its edge.
  static std::shared_ptr<engine::gl::Texture> PaddedTexture(int width, int height, const std::uint8_t* rgba);
  // The same for a width x height picture made when the texture is first drawn.
  static std::shared_ptr<engine::gl::Texture> DeferredPaddedTexture(int width, int height,
                                                                    std::function<engine::Image()> picture);
  void Clear();

 private:
  std::shared_ptr<engine::gl::Texture> PictureFor(int modelId);
  static glm::vec3 BodyColour(int width, int height, const std::uint8_t* rgba);
  std::map<int, glm::vec3> bodies_;
  std::shared_ptr<engine::Mesh> mesh_;
  std::map<int, std::shared_ptr<engine::gl::Texture>> pictures_;
};

// A stand-in face drawn in code, for when a kind has no picture: a coloured disc with eyes and a smile.
std::vector<std::uint8_t> DrawFallbackPicture(int modelId, int size);

}  // namespace content
