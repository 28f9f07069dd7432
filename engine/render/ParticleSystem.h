#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
namespace gl {
class Texture;
}  // namespace gl

// A simple CPU particle effect: bursts and a steady rate from a sphere or cone, gravity,
// fading and shrinking over each particle's life. Drawn as camera-facing quads in its
// object's render layer. Play/Stop/Clear act on the particle systems below it too, by default.
class ParticleSystem final : public Component {
 public:
  enum class Shape { Sphere, Cone };

  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color;
    float size;
    float age;
    float lifetime;
  };

  // Settings (the template's values).
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool worldSpace = true;  // particles stay where they were emitted when the object moves
  float startLifetime = 0.8f;
  float startLifetimeRandom = 0.3f;  // +- fraction
  float startSpeed = 4.0f;
  float startSpeedRandom = 0.4f;
  float startSize = 0.3f;
  float startSizeRandom = 0.3f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float endSizeFactor = 0.2f;  // size at the end of life, as a fraction of the start
  float gravity = 6.0f;        // units per second squared, downwards
  float drag = 0.5f;
  float rateOverTime = 0.0f;  // particles per second while playing
  int burstCount = 20;        // emitted at once when playback starts
  Shape shape = Shape::Sphere;
  float shapeRadius = 0.2f;
  float coneAngle = 25.0f;  // degrees, around the object's up
  int maxParticles = 200;
  bool additive = false;
  std::shared_ptr<gl::Texture> texture;  // a soft round dot when empty

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);   // emission stops; live particles finish
  void Clear(bool withChildren = true);  // removes live particles
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }
  // World position of a particle (local particles follow the object).
  glm::vec3 WorldPosition(const Particle& p) const;

  static const std::vector<ParticleSystem*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void PlaySelf();
  void Emit(int count);
  template <class F>
  void ForEach(bool withChildren, F&& f);

  bool playing_ = false;
  bool autoPlayed_ = false;
  float elapsed_ = 0;
  float emitCarry_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace engine
