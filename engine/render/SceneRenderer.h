#pragma once
#include <memory>

#include "engine/render/RenderPipeline.h"

namespace engine {

// The 3D scene pass (order 0): every enabled camera in depth order draws the renderers of
// its culling mask, lit by the key light with its shadow, then its particles and the
// highlight outline. It only reads the scene. On a large window the scene is drawn smaller and
// stretched over the view (SceneTarget). A bare frame (RenderPipeline::BareDraw) draws the same
// batches through the plain shader, without the shadow map and the outline.
class SceneRenderer {
 public:
  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;
    bool shadowRedrawn = false;
  };

  SceneRenderer();  // registers the "scene" pass
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Render(const RenderContext& ctx);
  const Stats& stats() const;
  // False when the shaders could not be built (the log says why).
  bool ok() const;

 private:
  // The GL side lives in the source file, so includers see no GL.
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
