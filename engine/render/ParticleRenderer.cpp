/*
 * Draws particles as camera-facing quads, one draw call per system because texture and blending
 * differ between systems. Draw gathers the non-empty systems whose layer the camera shows, builds
 * each one's quads on the CPU, copies them to a shared vertex buffer and draws them with a shared
 * index buffer. Shader and buffers are made by Ensure on the first draw that has something to
 * show. Particles are drawn in list order, without depth sorting.
 */
#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/Texture.h"

namespace engine {

ParticleRenderer::ParticleRenderer() {
  // A soft round dot, the default look of a sparkle.
  constexpr int n = 32;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples at pixel centres, mapped to -1..1, so the dot is symmetric: x = 0 gives -0.96875
      // and x = 31 gives 0.96875.
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      std::uint8_t* p = &px[(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Squaring softens the falloff: halfway out, a = 0.5 gives alpha 63. The corners lie beyond
      // distance 1 and are clamped to 0.
      p[3] = static_cast<std::uint8_t>(255.0f * a * a);
    }
  dot_ = gl::Texture::FromRGBA(n, n, px.data(), true);
}

ParticleRenderer::~ParticleRenderer() {
  if (!gl::HasContext()) return;
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ParticleRenderer::Ensure() {
  // The shader doubles as the ready flag; if it fails to build, the next Draw tries again.
  if (shader_) return true;
  shader_ = gl::Shader::Create(shaders::kParticleVertex, shaders::kPlainFragment);
  if (!shader_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Bound while vao_ is bound, so the vertex array remembers this index buffer. The buffers have
  // no storage until Draw sizes them.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  return true;
}

void ParticleRenderer::Draw(const Camera& camera, const glm::mat4& viewProj) {
  std::vector<const ParticleSystem*> systems;
  for (const ParticleSystem* p : ParticleSystem::All()) {
    const int layer = p->gameObject().layer();
    // The range check comes before the shift, because shifting a 32-bit value by a negative amount
    // or by 32 or more is undefined.
    if (!p->particles().empty() && layer >= 0 && layer < 32 && (camera.cullingMask & (1u << layer)))
      systems.push_back(p);
  }
  if (systems.empty() || !Ensure()) return;
  const glm::vec3 right = glm::normalize(camera.transform().right());
  const glm::vec3 up = glm::normalize(camera.transform().up());

  // Must stay bound through the loop: the index upload below writes to whichever index buffer the
  // bound vertex array holds.
  glBindVertexArray(vao_);
  shader_->Use();
  shader_->SetMat4("uViewProj", viewProj);
  shader_->SetInt("uTex", 0);
  glEnable(GL_BLEND);
  // Without depth writes, the clear corners of one quad can't hide particles drawn later behind
  // it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (const ParticleSystem* ps : systems) {
    vertices_.clear();
    for (const auto& p : ps->particles()) {
      // Clamped so that a particle slightly past its lifetime keeps its end look instead of
      // extrapolating beyond it.
      const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      // Size 0.2 with an end factor of 0.5 at half life gives 0.5 * 0.2 * 0.75 = 0.075 on each
      // side of the centre.
      const float half = 0.5f * p.size * glm::mix(1.0f, ps->endSizeFactor, life);
      const glm::vec4 color = glm::mix(p.color, ps->endColor, life);
      const glm::vec3 c = ps->WorldPosition(p);
      const glm::vec3 r = right * half, u = up * half;
      vertices_.push_back({c - r - u, {0, 0}, color});
      vertices_.push_back({c + r - u, {1, 0}, color});
      vertices_.push_back({c + r + u, {1, 1}, color});
      vertices_.push_back({c - r + u, {0, 1}, color});
    }
    const std::size_t quads = vertices_.size() / 4;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (quads > capacity_) {
      // Capacity counts quads and at least doubles, so growth is rare: from 100, a need of 120
      // gives 200 and a need of 250 gives 250.
      capacity_ = std::max<std::size_t>(quads, capacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 4 * sizeof(QuadVertex)), nullptr,
                   GL_DYNAMIC_DRAW);
      std::vector<std::uint32_t> idx(capacity_ * 6);
      for (std::uint32_t q = 0; q < capacity_; ++q) {
        const std::uint32_t b = q * 4;
        // Two triangles share the diagonal from b to b + 2; quad 1 gets 4, 6, 5 and 4, 7, 6. The
        // pattern doesn't depend on the particles, so it is rebuilt only when the capacity grows.
        const std::uint32_t tri[6] = {b, b + 2, b + 1, b, b + 3, b + 2};
        std::copy(tri, tri + 6, &idx[q * 6]);
      }
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                   GL_STATIC_DRAW);
    }
    // Each system overwrites the front of the buffer. GL runs commands in order, so draws already
    // issued still use their own data.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)),
                    vertices_.data());
    // Additive blending adds colour to what is behind it, so overlaps brighten; the other mode
    // covers it by alpha.
    if (ps->additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    (ps->texture ? ps->texture : dot_)->Bind(0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  }
  // Depth writes have to come back on, since the mask also blocks clearing the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine
