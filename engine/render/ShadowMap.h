#pragma once
#include <glm/glm.hpp>

#include "engine/render/gl/GL.h"

namespace engine {

// Depth texture seen from the key light, over the area LightingSettings names.
class ShadowMap {
 public:
  ~ShadowMap();
  // Binds the map's framebuffer (sized `size`), clears it and returns the light's view-projection.
  glm::mat4 Begin(int size);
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
