#pragma once
#include <memory>
#include <unordered_map>

#include "engine/render/RenderPipeline.h"
#include "engine/ui/UIMesh.h"

namespace engine {
namespace gl {
class Shader;
class Texture;
class VertexArray;
}  // namespace gl

namespace ui {

struct ImagePage;

// The UI pass (order 100): draws every enabled canvas, back to front, over the 3D scene.
// Made by whoever owns the window, like the scene renderer; headless runs never make one.
class CanvasRenderer {
 public:
  static constexpr const char* kPassName = "ui";

  CanvasRenderer();  // registers the pass
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  void Render(const RenderContext& ctx);
  int drawCalls() const { return drawCalls_; }

 private:
  bool Init();
  gl::Texture* TextureFor(const ImagePage* page);

  bool initTried_ = false;
  bool ok_ = false;
  std::unique_ptr<gl::Shader> shader_;
  std::unique_ptr<gl::VertexArray> vertices_;
  UIMesh mesh_;
  int drawCalls_ = 0;
};

}  // namespace ui
}  // namespace engine
