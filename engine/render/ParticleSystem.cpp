/*
 * Simulates particles on the CPU and keeps the list of enabled systems that drawing reads.
 * OnEnable and OnDisable keep that list in step with the component; Start or Play leads to
 * PlaySelf, which rewinds the clock and emits a burst. Update emits first, then ages and moves the
 * live particles, and last drops the expired ones, so fresh particles already move in the frame
 * that made them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> systems;  // what the renderer draws
  return systems;
}

float Jitter(float base, float fraction) { return base * (1.0f + Random::Range(-fraction, fraction)); }

// A uniform height z with a uniform angle covers the sphere evenly, without crowding at the poles;
// max keeps rounding from handing sqrt a negative.
glm::vec3 RandomUnit() {
  const float z = Random::Range(-1.0f, 1.0f);
  const float a = Random::Range(0.0f, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::OnEnable() { Registry().push_back(this); }

void ParticleSystem::Start() {
  // At Start, so a template's settings made after AddComponent still count.
  if (playOnAwake && !autoPlayed_) PlaySelf();
}

void ParticleSystem::OnDisable() { std::erase(Registry(), this); }

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) { p.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
  // Marks the effect as started, so a Play call that comes before Start does not burst a second
  // time there.
  autoPlayed_ = true;
  playing_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  Emit(burstCount);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::Emit(int count) {
  const glm::vec3 origin = worldSpace ? transform().position() : glm::vec3(0.0f);
  const glm::quat rot = worldSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
  // The cap counts live particles, so with 190 alive and maxParticles at 200 a burst of 20 adds
  // only 10.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    glm::vec3 dir;
    glm::vec3 offset;
    if (shape == Shape::Sphere) {
      dir = RandomUnit();
      offset = dir * (shapeRadius * Random::value());
    } else {
      const float spread = glm::radians(coneAngle) * std::sqrt(Random::value());
      const float a = Random::Range(0.0f, glm::two_pi<float>());
      dir = glm::vec3(std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a));
      offset = glm::vec3(dir.x, 0.0f, dir.z) * shapeRadius;
    }
    Particle p;
    p.position = origin + rot * offset;
    p.velocity = rot * dir * Jitter(startSpeed, startSpeedRandom);
    p.color = startColor;
    p.size = Jitter(startSize, startSizeRandom);
    p.age = 0;
    p.lifetime = std::max(0.05f, Jitter(startLifetime, startLifetimeRandom));
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  if (playing_) {
    elapsed_ += dt;
    if (rateOverTime > 0) {
      // Carries the fraction between frames: at 10 per second and 0.016 s steps the sum passes 1
      // on the seventh frame, at 1.12, emits one and keeps 0.12.
      emitCarry_ += rateOverTime * dt;
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    if (elapsed_ >= duration) {
      if (loop) {
        // Keeps the overshoot so loops don't drift; the floor avoids fmod by zero, which gives
        // NaN.
        elapsed_ = std::fmod(elapsed_, std::max(1e-3f, duration));
        Emit(burstCount);
      } else {
        playing_ = false;
      }
    }
  }
  // Clamped at zero, since a long frame with strong drag would otherwise reverse the velocity.
  const float damp = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.velocity *= damp;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
