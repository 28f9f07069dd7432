/*
 * Draws the 3D scene for the render pipeline. Render first brings the shadow map up to date, then
 * has each camera clear its part of the view, build the shared list_, upload its instances into
 * one GL buffer and draw them: opaque, transparent, particles, outline. The shadow pass uses the
 * same list and buffer, so an upload must come right before the draws that read it, and nothing
 * may rely on either once the next stage has refilled them. Shaders are built on first need; if
 * that fails, the cameras still clear but draw nothing.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlinePass.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBatches.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/Texture.h"

namespace engine {

class SceneRenderer::Impl {
 public:
  ~Impl();
  void Render(const RenderContext& ctx);

  // Reset at the start of each Render, even one that returns early. Outline mask draws add to
  // drawCalls but not to instances.
  Stats stats_;
  bool ok_ = false;

 private:
  bool Init();
  // Builds the shaders the first time there is something to draw: a launch's first frame,
  // with nothing 3D on screen, does not wait for them.
  bool Ready() {
    // A failed build is not tried again: initTried_ stays set and ok_ keeps the false.
    if (!initTried_) ok_ = Init();
    return ok_;
  }
  // The plain shader (the meshes' own vertex stage, the plain fragment) and the white stand-in
  // for untextured materials, made at the first bare frame: the game's own frames never need them.
  bool PlainReady();
  void UploadInstances(const RenderList& list);
  enum class Look { Depth, Lit, Plain };
  void DrawBatches(const std::vector<RenderBatch>& batches, gl::Shader& shader, Look look);
  void RenderShadows(glm::mat4& lightViewProj);
  bool ShadowsUnchanged(const glm::mat4& lightViewProj, int size);
  void SetFrameUniforms(gl::Shader& shader, const Camera& camera, const glm::mat4& viewProj,
                        const glm::mat4& lightViewProj);
  void RenderCamera(const RenderContext& ctx, const Camera& camera, const glm::mat4& lightViewProj, bool bare);
  glm::ivec4 HighlightArea(const Camera& camera, const glm::ivec4& viewport) const;

  bool initTried_ = false;
  std::unique_ptr<gl::Shader> meshShader_, cutShader_, depthShader_, maskShader_, plainShader_;
  std::shared_ptr<gl::Texture> white_;
  GLuint instanceBuffer_ = 0;
  // Counted in instances, not bytes.
  std::size_t instanceCapacity_ = 0;
  GpuMeshCache meshes_;
  ShadowMap shadow_;
  SceneTarget target_;
  OutlinePass outline_;
  ParticleRenderer particles_;
  RenderList list_;
  // What the shadow map last saw; a still scene keeps its map.
  std::vector<InstanceData> shadowCasters_;
  // The opaque batches in order. The matrices alone would not do: another mesh, or another split
  // of the same matrices into batches, changes the shadow too.
  struct CasterBatch {
    std::uint64_t serial;
    std::uint32_t version;
    std::size_t count;
    bool operator==(const CasterBatch&) const = default;
  };
  std::vector<CasterBatch> shadowBatches_;
  glm::mat4 shadowLight_{0.0f};
  int shadowSize_ = 0;
  long frames_ = 0;
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {
  // The callback holds `this`, so the object must stay at one address while the pass is
  // registered; copying is deleted for the same reason.
  RenderPipeline::AddPass(RenderPipeline::kScenePass, "scene", [this](const RenderContext& ctx) { Render(ctx); });
}

// Runs before impl_ is destroyed, so the pass is gone by the time its target is.
SceneRenderer::~SceneRenderer() { RenderPipeline::RemovePass("scene"); }

void SceneRenderer::Render(const RenderContext& ctx) { impl_->Render(ctx); }
const SceneRenderer::Stats& SceneRenderer::stats() const { return impl_->stats_; }
bool SceneRenderer::ok() const { return impl_->ok_; }

SceneRenderer::Impl::~Impl() {
  if (instanceBuffer_ && gl::HasContext()) glDeleteBuffers(1, &instanceBuffer_);
}

bool SceneRenderer::Impl::Init() {
  // Set before the builds, so a failed attempt counts as well.
  initTried_ = true;
  meshShader_ = gl::Shader::Create(shaders::kMeshVertex, shaders::kMeshFragment);
  // A discard anywhere in a shader costs every pixel its early depth test, so only the
  // cut-out materials get it.
  cutShader_ = gl::Shader::Create(shaders::kMeshVertex, std::string("#define ALPHA_CUT 1\n") + shaders::kMeshFragment);
  depthShader_ = gl::Shader::Create(shaders::kDepthVertex, shaders::kDepthFragment);
  maskShader_ = gl::Shader::Create(shaders::kDepthVertex, shaders::kMaskFragment);
  // All four are required, which lets the drawing code dereference them unchecked once Ready() has
  // returned true.
  if (!meshShader_ || !cutShader_ || !depthShader_ || !maskShader_) {
    spdlog::error("renderer: the scene shaders did not build; the 3D scene is not drawn");
    return false;
  }
  // The buffer has no storage yet; the first upload that holds an instance allocates it.
  glGenBuffers(1, &instanceBuffer_);
  return true;
}

bool SceneRenderer::Impl::PlainReady() {
  // Stays null on failure, so the next bare frame tries again. RenderCamera returns on false,
  // before anything dereferences it.
  if (!plainShader_) plainShader_ = gl::Shader::Create(shaders::kMeshVertex, shaders::kPlainFragment);
  if (!white_) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = gl::Texture::FromRGBA(1, 1, white, false);
  }
  return plainShader_ != nullptr;
}

// Writes the list over the buffer from its start, replacing the previous list. Batches find their
// instances by offset, so a list must be uploaded whole before its batches are drawn.
void SceneRenderer::Impl::UploadInstances(const RenderList& list) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t n = list.instances.size();
  if (n > instanceCapacity_) {
    // Doubling keeps a slowly growing scene from reallocating every frame: from 100, a list of 120
    // gives 200, while a list of 500 gives 500.
    instanceCapacity_ = std::max<std::size_t>(n, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (n) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(InstanceData)), list.instances.data());
}

// Draws each batch with one instanced call. The shader must already be in use and the list the
// batches came from uploaded. Depth touches no material, Lit passes the material on as uniforms,
// and Plain needs only a texture, white where the material has none.
void SceneRenderer::Impl::DrawBatches(const std::vector<RenderBatch>& batches, gl::Shader& shader, Look look) {
  for (const RenderBatch& b : batches) {
    if (!b.count) continue;
    const Material& m = b.material;
    const bool tex = static_cast<bool>(m.texture);
    // Unit 0 is where SetFrameUniforms points uTex.
    if (tex && look != Look::Depth) m.texture->Bind(0);
    if (!tex && look == Look::Plain) white_->Bind(0);
    if (look == Look::Lit) {
      shader.SetInt("uHasTex", tex ? 1 : 0);
      shader.SetInt("uTexMode", m.textureMode == TextureMode::Decal ? 1 : 0);
      shader.SetInt("uUnlit", m.unlit ? 1 : 0);
      shader.SetFloat("uSpecular", m.specular);
      shader.SetFloat("uShininess", std::max(1.0f, m.shininess));
      shader.SetVec4("uEmission", m.emission);
      // The bool counts as 0 or 1: textured Multiply materials get 0.5, other opaque ones 0,
      // transparent ones 0.004 with or without a texture. RenderCamera picks cutShader_ by the
      // same texture and Multiply test, so the two must change together.
      shader.SetFloat("uAlphaCut", m.transparent
                                       ? 0.004f
                                       : 0.5f * static_cast<float>(tex && m.textureMode == TextureMode::Multiply));
      // ready() is false until the map is first drawn; up to then there is no depth texture to
      // sample.
      shader.SetInt("uShadowOn", b.receiveShadows && LightingSettings::Get().shadows && shadow_.ready() ? 1 : 0);
    }
    // glDrawElementsInstanced cannot take a first instance, so the batch's start is handed to Bind
    // instead.
    const auto& e = meshes_.Bind(b.mesh, instanceBuffer_, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(b.count);
  }
}

// Compares what the map would be drawn from with what it was last drawn from. On a difference it
// stores the new state at once, so a caller that gets false must redraw, or the next call would
// take a stale map for a current one.
bool SceneRenderer::Impl::ShadowsUnchanged(const glm::mat4& lightViewProj, int size) {
  std::vector<CasterBatch> batches;
  batches.reserve(list_.opaque.size());
  for (const RenderBatch& b : list_.opaque) batches.push_back({b.mesh->serial(), b.mesh->version(), b.count});
  const bool same = shadow_.ready() && size == shadowSize_ && lightViewProj == shadowLight_ &&
                    batches == shadowBatches_ && list_.instances.size() == shadowCasters_.size() &&
                    std::equal(list_.instances.begin(), list_.instances.end(), shadowCasters_.begin(),
                               [](const InstanceData& a, const InstanceData& b) { return a.model == b.model; });
  if (same) return true;
  shadowBatches_ = std::move(batches);
  shadowCasters_ = list_.instances;
  shadowLight_ = lightViewProj;
  shadowSize_ = size;
  return false;
}

// Leaves lightViewProj as the caller set it when shadows are off, when there is nothing to draw or
// clear, or when the shaders failed.
void SceneRenderer::Impl::RenderShadows(glm::mat4& lightViewProj) {
  const LightingSettings& L = LightingSettings::Get();
  if (!L.shadows) return;
  list_.BuildCasters();
  // A map never drawn needs no drawing while nothing casts; a drawn one is cleared.
  if ((list_.instances.empty() && !shadow_.ready()) || !Ready()) return;
  // Computed even if the map is kept, since the cameras need the matrix to look up the map.
  lightViewProj = ShadowMap::LightViewProjection();
  // Clamped before the comparison, so a setting changed from 5000 to 6000 is 4096 both times and
  // causes no redraw.
  const int size = std::clamp(L.shadowMapSize, 256, 4096);
  if (ShadowsUnchanged(lightViewProj, size)) return;
  stats_.shadowRedrawn = true;
  shadow_.Begin(size);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Back faces into the map keep the lit side free of acne.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  depthShader_->Use();
  depthShader_->SetMat4("uViewProj", lightViewProj);
  UploadInstances(list_);
  DrawBatches(list_.opaque, *depthShader_, Look::Depth);
  glCullFace(GL_BACK);
  shadow_.End();
}

// Returns the pixel rectangle (x, y, width, height) around the bounds of all highlighted renderers
// together. In an 800 x 600 viewport at the origin, corners from (0.25, 0.5) to (0.5, 0.75) give
// {200, 300, 200, 150}.
glm::ivec4 SceneRenderer::Impl::HighlightArea(const Camera& camera, const glm::ivec4& viewport) const {
  // Starts inside out, so the first corner sets both ends. With nothing highlighted it stays that
  // way, and the hi.x < lo.x test returns an empty area.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const MeshRenderer* r : list_.highlighted) {
    const Bounds b = r->bounds();
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose the signs: 5, binary 101, is the corner (+1, -1, +1).
      const glm::vec3 corner = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      const glm::vec3 v = camera.WorldToViewportPoint(corner);
      if (v.z <= 0) return viewport;  // behind the camera: take the whole view
      lo = glm::min(lo, glm::vec2(v));
      hi = glm::max(hi, glm::vec2(v));
    }
  }
  if (hi.x < lo.x) return {0, 0, 0, 0};
  // Something wholly off to one side collapses to no width: 1.2 to 1.5 becomes 1 to 1.
  lo = glm::clamp(lo, 0.0f, 1.0f);
  hi = glm::clamp(hi, 0.0f, 1.0f);
  const glm::vec2 size(viewport.z, viewport.w);
  // The low end rounds down and the high end up, so pixels covered in part stay inside: 100.4 to
  // 200.2 becomes 100 to 201.
  const glm::ivec2 a = glm::ivec2(glm::floor(lo * size)) + glm::ivec2(viewport.x, viewport.y);
  const glm::ivec2 c = glm::ivec2(glm::ceil(hi * size)) + glm::ivec2(viewport.x, viewport.y);
  return {a.x, a.y, c.x - a.x, c.y - a.y};
}

// Each shader program keeps its own uniforms, so this runs for every shader a camera draws with.
// It leaves the shader in use for the DrawBatches that follows.
void SceneRenderer::Impl::SetFrameUniforms(gl::Shader& shader, const Camera& camera, const glm::mat4& viewProj,
                                           const glm::mat4& lightViewProj) {
  const LightingSettings& L = LightingSettings::Get();
  shader.Use();
  shader.SetMat4("uViewProj", viewProj);
  shader.SetMat4("uLightViewProj", lightViewProj);
  shader.SetVec3("uLightDir", glm::normalize(L.direction));
  shader.SetVec3("uLightColor", L.color * L.intensity);
  shader.SetVec3("uAmbientSky", L.ambientSky);
  shader.SetVec3("uAmbientGround", L.ambientGround);
  shader.SetVec3("uCameraPos", camera.transform().position());
  shader.SetFloat("uShadowStrength", L.shadowStrength);
  shader.SetInt("uTex", 0);
  // Unit 1 is where RenderCamera binds the shadow map.
  shader.SetInt("uShadowMap", 1);
}

void SceneRenderer::Impl::RenderCamera(const RenderContext& ctx, const Camera& camera, const glm::mat4& lightViewProj,
                                       bool bare) {
  const glm::vec4 r = camera.rect;
  // rect holds fractions of the view: in 800 x 600, (0.5, 0, 0.5, 1) becomes the right half, (400,
  // 0, 400, 600). Width and height never drop below one pixel.
  const glm::ivec4 vp(ctx.viewportX + static_cast<int>(r.x * ctx.viewportWidth),
                      ctx.viewportY + static_cast<int>(r.y * ctx.viewportHeight),
                      std::max(1, static_cast<int>(r.z * ctx.viewportWidth)),
                      std::max(1, static_cast<int>(r.w * ctx.viewportHeight)));
  glViewport(vp.x, vp.y, vp.z, vp.w);
  // glClear ignores the viewport but obeys the scissor; without it one camera's clear would wipe
  // the others' areas.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.z, vp.w);
  // A depth clear has no effect while depth writes are off.
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const glm::vec4 c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClearFlags::Depth) {
    // Keeps the colours of earlier cameras but lets this one draw over them whatever their depth.
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const glm::vec3 eye = camera.transform().position();
  list_.Build(camera.cullingMask, eye, glm::normalize(camera.transform().forward()));
  // Comes after the clear, so a camera with nothing to show still paints its background. The
  // emptiness test stands first so that an empty scene builds no shaders.
  if ((list_.instances.empty() && ParticleSystem::All().empty()) || !Ready() || (bare && !PlainReady())) return;
  const glm::mat4 viewProj = camera.viewProjection();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our meshes wind clockwise as seen from outside in the left-handed view
  glDisable(GL_BLEND);
  if (shadow_.ready() && !bare) shadow_.BindTexture(1);
  UploadInstances(list_);
  // Cut-out batches need the discarding shader; the rest go without it.
  std::vector<RenderBatch> solid, cut;
  // The conditional picks the vector to push to; within each group the order of list_.opaque is
  // kept.
  for (const RenderBatch& b : list_.opaque)
    (b.material.texture && b.material.textureMode == TextureMode::Multiply ? cut : solid).push_back(b);
  const Look look = bare ? Look::Plain : Look::Lit;
  for (auto* group : {&solid, &cut}) {
    if (group->empty()) continue;
    gl::Shader& shader = bare ? *plainShader_ : group == &cut ? *cutShader_ : *meshShader_;
    SetFrameUniforms(shader, camera, viewProj, lightViewProj);
    DrawBatches(*group, shader, look);
  }
  if (!list_.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against the opaque depth but write none, so they cannot hide
    // transparent batches or particles drawn after them.
    glDepthMask(GL_FALSE);
    gl::Shader& shader = bare ? *plainShader_ : *cutShader_;
    SetFrameUniforms(shader, camera, viewProj, lightViewProj);
    DrawBatches(list_.transparent, shader, look);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  particles_.Draw(camera, viewProj);

  if (!list_.highlighted.empty() && !bare) {
    // A separate list with one instance per highlighted renderer, in the same order, so that index
    // i fits both.
    RenderList mask;
    for (const MeshRenderer* h : list_.highlighted)
      mask.instances.push_back({h->transform().localToWorldMatrix(), glm::vec4(1.0f)});
    const glm::ivec4 area = HighlightArea(camera, vp);
    // The callback refers to locals of this function, so it must not be kept beyond the call.
    outline_.Draw(ctx, vp, area, *maskShader_, [&] {
      maskShader_->SetMat4("uViewProj", viewProj);
      // Overwrites the camera's instances, which is fine only because the batches of list_ are all
      // drawn by now.
      UploadInstances(mask);
      for (std::size_t i = 0; i < list_.highlighted.size(); ++i) {
        const auto& e = meshes_.Bind(list_.highlighted[i]->mesh, instanceBuffer_, i);
        glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++stats_.drawCalls;
      }
    });
  }
}

void SceneRenderer::Impl::Render(const RenderContext& ctx) {
  stats_ = {};
  if (!gl::HasContext() || RenderPipeline::SceneHidden()) return;
  glm::mat4 lightViewProj(1.0f);
  const auto cameras = Camera::allCameras();
  const bool bare = RenderPipeline::BareDraw();
  // Must come before target_.Begin: ShadowMap::End binds framebuffer 0, which would send the
  // cameras to the window instead of the offscreen buffer.
  if (!cameras.empty() && !bare) RenderShadows(lightViewProj);
  // A large window draws the scene smaller and stretches it: the cameras see a view of the
  // reduced size at the origin of the offscreen buffer. A bare frame too, so that it draws as
  // many pixels as the game's.
  const glm::ivec2 size = SceneTarget::SizeFor(ctx.viewportWidth, ctx.viewportHeight);
  const bool scaled = !cameras.empty() && size != glm::ivec2(ctx.viewportWidth, ctx.viewportHeight);
  RenderContext view = ctx;
  if (scaled) {
    target_.Begin(size);
    view = {0, 0, size.x, size.y, size.x, size.y};
  }
  for (const Camera* camera : cameras) {
    RenderCamera(view, *camera, lightViewProj, bare);
    ++stats_.cameras;
  }
  if (scaled) target_.End({ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight});
  // With no vertex array bound, later buffer binds cannot alter a mesh's array.
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // RenderShadows sets no winding of its own, so GL's default has to be back before the next
  // frame.
  glFrontFace(GL_CCW);
  glViewport(ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight);
  // Counts only the frames that got past the early return.
  if (++frames_ % 300 == 0) meshes_.Sweep();
}

}  // namespace engine
