#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

// The house video: a 15-second animated clip of our own, drawn from the player's position:
// a night sky that warms up, notes hopping over a keyboard, and three lines of pitch.
class HouseVideoClip final : public engine::Component {
 public:
  static constexpr double kLength = 15.0;
  // Builds the clip's elements under this object and draws each frame the player reports.
  void Build(engine::VideoPlayer& player);
  void Draw(double t);

 private:
  engine::WeakRef<engine::ui::Image> sky_;
  std::vector<engine::WeakRef<engine::ui::Image>> notes_;
  std::vector<engine::WeakRef<engine::ui::Image>> keys_;
  engine::WeakRef<engine::ui::Text> line_;
  engine::WeakRef<engine::ui::Text> name_;
};

}  // namespace content
