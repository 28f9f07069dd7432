#pragma once
#include <glm/glm.hpp>

#include "engine/render/gl/GL.h"

namespace engine {

// Depth texture seen from the key light, over the area LightingSettings names.
class ShadowMap {
 public:
  ~ShadowMap();
  // The key light's view-projection over the shadowed area of LightingSettings.
  static glm::mat4 LightViewProjection();
  // Binds the map's framebuffer (sized `size`) and clears it.
  void Begin(int size);
  void End();
  void BindTexture(int unit) const;
  int size() const { return size_; }
  bool ready() const { return texture_ != 0; }

 private:
  GLuint fbo_ = 0;
  GLuint texture_ = 0;
  int size_ = 0;
};

}  // namespace engine
