#pragma once
#include <glm/glm.hpp>

#include "engine/render/gl/GL.h"

namespace engine {

// Where the 3D scene is drawn on a large window: an offscreen colour and depth buffer below
// the window's size, stretched over the game view afterwards. Software GL pays per pixel, and
// the interface, drawn at full size on top, keeps text and edges sharp.
class SceneTarget {
 public:
  // Pixels the scene is drawn with at most before it is scaled down.
  static constexpr int kPixelBudget = 1280 * 720;

  // The size to draw a `width` x `height` view at: the view itself when it fits the budget
  // (or nearly), else the same shape scaled to the budget.
  static glm::ivec2 SizeFor(int width, int height);

  ~SceneTarget();
  // Binds the buffer, sized `size`, and clears it (black, far depth).
  void Begin(glm::ivec2 size);
  // Stretches the buffer over `view` (x, y, w, h) of the window and binds the window again.
  void End(const glm::ivec4& view);

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine
