#pragma once
#include "engine/core/Component.h"

class TouchPonitEffect;

// A spark wherever the player presses, over the play area and the interface alike. The spark's
// own component answers presses on its area; an area covering the screen would be hit first and
// take every press from the play area, so it has no picture to be hit and this hands each press
// to it instead.
class TouchSparks : public engine::Component {
 public:
  TouchPonitEffect* effect = nullptr;

 protected:
  void Update() override;
};
