#pragma once
#include <functional>
#include <string>

namespace engine {

// Where a pass draws: the game view inside the window's framebuffer, in framebuffer pixels.
struct RenderContext {
  int viewportX = 0;
  int viewportY = 0;
  int viewportWidth = 0;
  int viewportHeight = 0;
  int framebufferWidth = 0;
  int framebufferHeight = 0;
};

// The ordered passes of a rendered frame: the 3D scene at order 0, the UI canvas at 100.
// Passes run in ascending order (ties in the order they were added) with the GL context current.
class RenderPipeline {
 public:
  using Pass = std::function<void(const RenderContext&)>;
  static constexpr int kScenePass = 0;
  static constexpr int kCanvasPass = 100;

  // A pass of the same name replaces the old one.
  static void AddPass(int order, std::string name, Pass pass);
  static void RemovePass(const std::string& name);
  static bool HasPass(const std::string& name);
  static void Render(const RenderContext& context);
  static void Clear();

  // Within a frame: a pass that runs before the scene's (the interface's layout) says that
  // what it draws later hides the whole view, so the scene is not drawn. Reset every frame.
  static void HideScene();
  static bool SceneHidden();

  // A measuring aid, the floor of what the frame costs: the passes draw the same triangles with
  // the same textures, blending and order, but through a plain textured shader (texture times
  // colour), without lighting, the shadow map or the outline.
  static void SetBareDraw(bool bare);
  static bool BareDraw();
};

}  // namespace engine
