#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/GpuMeshCache.h"
#include "engine/render/OutlinePass.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderBatches.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class Camera;
namespace gl { class Shader; }

// The 3D scene pass (order 0): every enabled camera in depth order draws the renderers of
// its culling mask, lit by the key light with its shadow, then its particles and the
// highlight outline. It only reads the scene.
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
  const Stats& stats() const { return stats_; }
  // False when the shaders could not be built (the log says why).
  bool ok() const { return ok_; }

 private:
  bool Init();
  void UploadInstances(const RenderList& list);
  void DrawBatches(const RenderList& list, const std::vector<RenderBatch>& batches, gl::Shader& shader, bool lit);
  void RenderShadows(glm::mat4& lightViewProj);
  bool ShadowsUnchanged(const glm::mat4& lightViewProj, int size);
  void SetFrameUniforms(gl::Shader& shader, const Camera& camera, const glm::mat4& viewProj, const glm::mat4& lightViewProj);
  void RenderCamera(const RenderContext& ctx, const Camera& camera, const glm::mat4& lightViewProj);
  glm::ivec4 HighlightArea(const Camera& camera, const glm::ivec4& viewport) const;

  bool initTried_ = false;
  bool ok_ = false;
  std::unique_ptr<gl::Shader> meshShader_, cutShader_, depthShader_, maskShader_;
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  GpuMeshCache meshes_;
  ShadowMap shadow_;
  OutlinePass outline_;
  ParticleRenderer particles_;
  RenderList list_;
  // What the shadow map last saw; a still scene keeps its map.
  std::vector<InstanceData> shadowCasters_;
  struct CasterBatch {
    std::uint64_t serial;
    std::uint32_t version;
    std::size_t count;
    bool operator==(const CasterBatch&) const = default;
  };
  std::vector<CasterBatch> shadowBatches_;
  glm::mat4 shadowLight_{0.0f};
  int shadowSize_ = 0;
  Stats stats_;
  long frames_ = 0;
};

}  // namespace engine
