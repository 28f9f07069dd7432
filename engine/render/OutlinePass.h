#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/RenderPipeline.h"
#include "engine/render/gl/GL.h"

namespace engine {

namespace gl {
class Shader;
}

// Rings highlighted silhouettes: they are drawn white into a mask, then a full-view pass paints
// the outline colour just outside the mask. Only the highlighted area's rectangle is touched.
class OutlinePass {
 public:
  ~OutlinePass();
  // `drawMask` draws the highlighted renderers with the mask shader already bound;
  // `area` is the rectangle (x, y, w, h in framebuffer pixels) to work in.
  void Draw(const RenderContext& ctx, const glm::ivec4& viewport, const glm::ivec4& area, gl::Shader& maskShader,
            const std::function<void()>& drawMask);

 private:
  bool Ensure(int width, int height);
  GLuint fbo_ = 0, texture_ = 0, vao_ = 0;
  int width_ = 0, height_ = 0;
  std::unique_ptr<gl::Shader> shader_;
};

}  // namespace engine
