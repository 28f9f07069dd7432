#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderPipeline.h"
#include "engine/ui/UIMesh.h"

namespace engine {
namespace gl {
class Shader;
class Texture;
class VertexArray;
}  // namespace gl

namespace ui {

class Canvas;
struct ImagePage;

// The UI pass (order 100): draws every enabled canvas, back to front, over the 3D scene.
// Made by whoever owns the window, like the scene renderer; headless runs never make one.
// The canvases are laid out in a pass before the scene's: when an opaque element covers the
// whole view (a backdrop, a dark modal), neither the scene nor anything under it is drawn.
class CanvasRenderer {
 public:
  static constexpr const char* kPassName = "ui";
  static constexpr const char* kLayoutPassName = "ui-layout";

  CanvasRenderer();  // registers the pass
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  void Layout();
  void Render(const RenderContext& ctx);
  int drawCalls() const { return drawCalls_; }

 private:
  void Init();
  gl::Texture* TextureFor(const ImagePage* page);

  bool initTried_ = false;
  std::unique_ptr<gl::Shader> shader_, plainShader_;
  std::unique_ptr<gl::VertexArray> vertices_;
  std::vector<Canvas*> canvases_;  // this frame's, in draw order, each with its mesh
  std::vector<UIMesh> meshes_;
  std::size_t firstShown_ = 0;  // the canvas holding the last cover (0 without one)
  int drawCalls_ = 0;
};

}  // namespace ui
}  // namespace engine
