/*
 * Draws the enabled canvases through two pipeline passes that share canvases_, meshes_ and
 * firstShown_. Layout builds one mesh per canvas and notes the last one that covers the view,
 * hiding the scene if there is one. Render starts from that canvas, uploads each mesh and draws
 * its spans with their fog. It empties canvases_ when done, which is how a later Render can tell
 * that no layout pass has run since.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/render/RenderShaders.h"
#include "engine/render/gl/Buffer.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawPlan.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/ImagePage.h"

namespace engine::ui {
namespace {

// Maps canvas units to clip space, origin at the bottom left: x = 540 on a 1080 wide canvas lands
// at 0, the middle.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvasSize;
out vec2 vUV;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
  vUV = aUV;
  vColor = aColor;
}
)";

// Pages hold premultiplied colour; glyph pages hold a distance field in red (0.5 = edge).
const char* const kFragment = R"(
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uDistanceField;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUV);
  if (uDistanceField == 1) {
    float w = max(fwidth(t.r) * 0.7, 0.004);
    float a = smoothstep(0.502 - w, 0.502 + w, t.r) * vColor.a;
    fragColor = vec4(vColor.rgb * a, a);
  } else {
    fragColor = t * vec4(vColor.rgb * vColor.a, vColor.a);
  }
  fragColor.rgb = fragColor.rgb * uFog.a + uFog.rgb * fragColor.a;  // dims over it, drawn as one
}
)";

}  // namespace

CanvasRenderer::CanvasRenderer() : vertices_(std::make_unique<gl::VertexArray>()) {
  RenderPipeline::AddPass(RenderPipeline::kScenePass - 1, kLayoutPassName, [this](const RenderContext&) { Layout(); });
  RenderPipeline::AddPass(RenderPipeline::kCanvasPass, kPassName, [this](const RenderContext& ctx) { Render(ctx); });
}

// Both passes captured this, so they have to leave the pipeline before the object goes.
CanvasRenderer::~CanvasRenderer() {
  RenderPipeline::RemovePass(kLayoutPassName);
  RenderPipeline::RemovePass(kPassName);
}

void CanvasRenderer::Layout() {
  canvases_ = Canvas::AllInDrawOrder();
  // Meshes are reused by index from frame to frame; BuildCanvasMesh clears each one before filling
  // it.
  meshes_.resize(canvases_.size());
  firstShown_ = 0;
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    BuildCanvasMesh(*canvases_[i], meshes_[i]);
    if (meshes_[i].covered()) firstShown_ = i;
  }
  // firstShown_ is 0 both when the first canvas covers and when none does, so covered() has to be
  // asked again.
  if (!meshes_.empty() && meshes_[firstShown_].covered()) RenderPipeline::HideScene();
}

void CanvasRenderer::Init() {
  // Set before the build, so a shader that fails is tried and logged once, not every frame.
  initTried_ = true;
  shader_ = gl::Shader::Create(kVertex, kFragment);
  if (!shader_) spdlog::error("ui: the canvas shader did not build; the UI is not drawn");
}

gl::Texture* CanvasRenderer::TextureFor(const ImagePage* page) { return page ? page->texture.get() : nullptr; }

void CanvasRenderer::Render(const RenderContext& ctx) {
  drawCalls_ = 0;
  if (!initTried_) Init();
  // A bare frame draws the same triangles through the plain shader, made at the first one;
  // the uniforms it lacks are left unset.
  const bool bare = RenderPipeline::BareDraw();
  if (bare && !plainShader_) plainShader_ = gl::Shader::Create(kVertex, shaders::kPlainFragment);
  gl::Shader* shader = bare ? plainShader_.get() : shader_.get();
  if (!shader) return;
  glViewport(ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Both shader branches output colour already multiplied by alpha, hence GL_ONE for the source.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  shader->Use();
  shader->SetInt("uTex", 0);

  // An empty list means that Layout has not run since the last Render or that no canvas is
  // enabled; laying out again suits both.
  if (canvases_.size() != meshes_.size() || canvases_.empty()) Layout();  // drawn without its layout pass
  for (std::size_t c = firstShown_; c < canvases_.size(); ++c) {
    UIMesh& mesh = meshes_[c];
    if (mesh.indices().empty()) continue;
    const std::vector<DrawSpan> spans = PlanCanvasDraws(mesh);  // before the upload: it may recolour a dim
    shader->SetVec2("uCanvasSize", canvases_[c]->size());
    vertices_->SetVertices(mesh.vertices().data(), mesh.vertices().size() * sizeof(UIVertex));
    vertices_->SetIndices(mesh.indices().data(), mesh.indices().size() * sizeof(std::uint32_t));
    vertices_->Attribute(0, 2, sizeof(UIVertex), offsetof(UIVertex, position));
    vertices_->Attribute(1, 2, sizeof(UIVertex), offsetof(UIVertex, uv));
    vertices_->Attribute(2, 4, sizeof(UIVertex), offsetof(UIVertex, color));
    for (const DrawSpan& span : spans) {
      shader->SetVec4("uFog", span.fog);
      for (const UIDraw& d : mesh.draws()) {
        // Clips the draw to the span: a draw of 18 indices from 12 covers 12 to 30, and a span of
        // 0 to 24 leaves 12 to 24. Ranges that don't meet end up with first >= end and are
        // skipped.
        const std::uint32_t first = std::max(d.firstIndex, span.first);
        const std::uint32_t end = std::min(d.firstIndex + d.indexCount, span.end);
        gl::Texture* tex = TextureFor(d.page);
        if (!tex || first >= end) continue;
        tex->Bind(0);
        shader->SetInt("uDistanceField", d.distanceField ? 1 : 0);
        // The last argument is a byte offset into the index buffer, so first = 12 becomes 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
        ++drawCalls_;
      }
    }
  }
  canvases_.clear();  // the next frame lays out anew
  glBindVertexArray(0);
  // Depth writes must come back on, as glClear leaves the depth buffer untouched while the mask is
  // off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  gl::CheckError("ui pass");
}

}  // namespace engine::ui
