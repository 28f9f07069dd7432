#pragma once
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
}

// The win's confetti: paper bits on a canvas of their own, over the panels (the level-end
// panel's dim included), shot from the top of the screen and fluttering down. The bits are made
// by the scene; Play throws them all again.
class ConfettiBurst : public engine::Component {
 public:
  std::vector<engine::ui::RectTransform*> bits;
  glm::vec2 area{1080.0f, 1920.0f};  // canvas units the bits fall through
  float lifetime = 2.6f;

  void Play();
  bool playing() const { return age_ < lifetime; }

 protected:
  void Update() override;

 private:
  struct Motion {
    glm::vec2 velocity{0.0f};
    float spin = 0;
    glm::vec3 angles{0.0f};  // kept here: reading them back from the rotation each frame is costly
  };
  std::vector<Motion> motion_;
  float age_ = 1e9f;
  std::minstd_rand random_{20240u};  // its own: decoration never draws from the game's random source
};
