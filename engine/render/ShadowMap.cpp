/*
 * Keeps a depth texture drawn from the key light and computes the matrix for that view. Casters
 * are drawn between Begin and End, then BindTexture offers the result to the shaders, which must
 * use the matrix the map was drawn with.
 */
#include "engine/render/ShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Lighting.h"

namespace engine {

ShadowMap::~ShadowMap() {
  if (!gl::HasContext()) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowMap::Begin(int size) {
  if (!texture_ || size != size_) {
    if (!texture_) glGenTextures(1, &texture_);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now yields the result of comparing a reference depth with the stored one, not the
    // depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so colour output and reads are switched off for
    // it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 ShadowMap::LightViewProjection() {
  const LightingSettings& L = LightingSettings::Get();
  const glm::vec3 dir = glm::normalize(L.direction);
  const float r = L.shadowRadius;
  // The eye sits two radii back and the far plane four radii out, so the centre is about
  // mid-depth: radius 10 gives distance 20 and far plane 40.
  const glm::vec3 eye = L.shadowCenter - dir * (r * 2.0f);
  // lookAt breaks down when up is parallel to the view, so a nearly vertical light uses z.
  const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(eye, L.shadowCenter, up);
  const glm::mat4 proj = glm::ortho(-r, r, -r, r, 0.1f, r * 4.0f);
  return proj * view;
}

void ShadowMap::End() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// Leaves `unit` active, so later texture calls act on it until another is selected.
void ShadowMap::BindTexture(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace engine
