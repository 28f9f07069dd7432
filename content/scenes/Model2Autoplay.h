#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Emoji_Model_2;

// A developer's bot for looking at the game (`kelvora --autoplay`): every `interval` seconds it
// taps an object the player could tap, through the pointer as a finger would, preferring a kind
// that already waits in the tray. It never thinks further ahead, so it wins some levels and
// loses others.
class Model2Autoplay : public engine::Component {
 public:
  float startDelay = 1.0f;
  float interval = 0.7f;

 protected:
  void Update() override;

 private:
  // A visible, pickable object (the ray through its screen point hits it first), best kind first.
  Emoji_Model_2* Choose() const;

  float clock_ = 0.0f;
  int pressFrames_ = 0;  // frames the pointer has been held on the chosen object
  glm::vec2 at_{0.0f};
};
