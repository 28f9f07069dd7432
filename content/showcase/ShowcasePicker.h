#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace content {

class ShowcaseToken;
class ShowcaseTray;

// Pointer picking in the showcase: a press highlights the token under the pointer, moving
// while pressed moves the highlight, and releasing over it sends it into the tray.
class ShowcasePicker : public engine::Component {
 public:
  engine::WeakRef<ShowcaseTray> tray;

  // The heap token under a screen point, if any.
  static ShowcaseToken* TokenAt(const glm::vec2& screenPoint);
  ShowcaseToken* current() const { return current_.get(); }

 protected:
  void Update() override;

 private:
  void SetCurrent(ShowcaseToken* token);
  engine::WeakRef<ShowcaseToken> current_;
  bool pressOnScene_ = false;
};

// Plays the showcase by itself (for screenshots and unattended runs): after the heap settles it
// highlights a token, then picks it, again and again.
class ShowcaseAutoplay : public engine::Component {
 public:
  engine::WeakRef<ShowcaseTray> tray;
  engine::WeakRef<ShowcasePicker> picker;
  float startDelay = 2.5f;
  float interval = 0.9f;

 protected:
  void Update() override;

 private:
  float clock_ = 0;
  engine::WeakRef<ShowcaseToken> chosen_;
};

}  // namespace content
