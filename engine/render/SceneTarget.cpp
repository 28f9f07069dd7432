/*
 * Lets a scene too large for the pixel budget be drawn into smaller renderbuffers and stretched
 * over the window. The cameras draw between Begin and End, and End copies from the size that Begin
 * stored. Storage is allocated again only when that size changes.
 */
#include "engine/render/SceneTarget.h"

#include <cmath>

namespace engine {

glm::ivec2 SceneTarget::SizeFor(int width, int height) {
  const double pixels = static_cast<double>(width) * height;
  // A little over the budget is not worth the blur.
  if (pixels <= kPixelBudget * 1.25) return {width, height};
  // The square root, because both sides shrink by k: 2560 x 1440 has four times the budget's
  // 921600 pixels, so k is 0.5 and the result 1280 x 720.
  const double k = std::sqrt(kPixelBudget / pixels);
  return {std::max(1, static_cast<int>(std::lround(width * k))),
          std::max(1, static_cast<int>(std::lround(height * k)))};
}

SceneTarget::~SceneTarget() {
  if (!gl::HasContext()) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void SceneTarget::Begin(glm::ivec2 size) {
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (size != size_) {
    size_ = size;
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  glViewport(0, 0, size.x, size.y);
  // A scissor left on would limit the clear below to its rectangle.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneTarget::End(const glm::ivec4& view) {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Colour only: GL rejects a linear filter when depth is part of the blit.
  glBlitFramebuffer(0, 0, size_.x, size_.y, view.x, view.y, view.x + view.z, view.y + view.w, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
