/*
 * Draws an outline in two steps. Draw sizes the mask through Ensure, lets the caller's callback
 * render silhouettes into it, then blends a coloured pass over the scene that samples the mask.
 * Both steps are scissored to the highlighted area plus a margin for the ring, so the cost follows
 * the size of the highlight.
 */
#include "engine/render/OutlinePass.h"

#include <algorithm>
#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/gl/Shader.h"

namespace engine {

OutlinePass::~OutlinePass() {
  if (!gl::HasContext()) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool OutlinePass::Ensure(int width, int height) {
  // A failed shader leaves shader_ null, so the next call tries again and nothing else has been
  // created.
  if (!shader_) {
    shader_ = gl::Shader::Create(shaders::kOutlineVertex, shaders::kOutlineFragment);
    if (!shader_) return false;
    // This vertex array stays empty, but a core profile still requires one to be bound for
    // drawing.
    glGenVertexArrays(1, &vao_);
  }
  if (texture_ && width == width_ && height == height_) return true;
  if (!texture_) glGenTextures(1, &texture_);
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  width_ = width;
  height_ = height;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, and the default minifying filter expects mipmaps, so without
  // this line it would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Ring samples that fall past the mask's border repeat the edge texel instead of wrapping to the
  // opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void OutlinePass::Draw(const RenderContext& ctx, const glm::ivec4& viewport, const glm::ivec4& area,
                       gl::Shader& maskShader, const std::function<void()>& drawMask) {
  const OutlineSettings& settings = OutlineSettings::Get();
  if (settings.scale <= 0 || area.z <= 0 || area.w <= 0) return;
  if (!Ensure(viewport.z, viewport.w)) return;
  // Scales with the view height to keep the same look at any resolution: scale 1 gives 3 pixels at
  // 960 high and 6 at 1920. The scale is capped at 10.
  const float radius = std::clamp(settings.scale, 0.0f, 10.0f) * 3.0f * static_cast<float>(viewport.w) / 960.0f;
  // The cast truncates, so the extra 2 pixels cover the lost fraction and the ring's filtered
  // edge.
  const int pad = static_cast<int>(radius) + 2;
  // The work area in mask pixels (the mask covers the camera's viewport).
  int x0 = std::max(0, area.x - viewport.x - pad), y0 = std::max(0, area.y - viewport.y - pad);
  // With the viewport at x 100, an area at x 150 of width 40 and a pad of 5, the mask range is 45
  // to 95.
  int x1 = std::min(viewport.z, area.x - viewport.x + area.z + pad);
  int y1 = std::min(viewport.w, area.y - viewport.y + area.w + pad);
  // The padded area lies wholly outside the viewport, and a negative scissor size would be a GL
  // error.
  if (x0 >= x1 || y0 >= y1) return;

  GLint target = 0;  // the window, or the scene's offscreen buffer
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, viewport.z, viewport.w);
  // The whole mask is cleared: the ring samples beyond the work area, where old frames' masks lie.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  maskShader.Use();
  drawMask();

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  // The same rectangle, moved from mask pixels back to framebuffer pixels: mask x 45 with the
  // viewport at 100 becomes 145.
  glScissor(viewport.x + x0, viewport.y + y0, x1 - x0, y1 - y0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  shader_->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  shader_->SetInt("uMask", 0);
  // The size of one mask pixel in texture coordinates, which lets a radius given in pixels be
  // turned into sample offsets.
  shader_->SetVec2("uTexel", glm::vec2(1.0f / static_cast<float>(viewport.z), 1.0f / static_cast<float>(viewport.w)));
  shader_->SetFloat("uRadius", radius);
  shader_->SetVec4("uColor", settings.color);
  glBindVertexArray(vao_);
  // No attributes feed these three vertices, so the vertex shader has to place them by index; the
  // scissor limits what they paint.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
  // Widens the scissor to the whole context viewport again, so later drawing isn't cut to the
  // outline's rectangle.
  glScissor(ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
