#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

// A shine strip sweeping across an image, over and over.
class UIShiny : public engine::Component {
 public:
  enum class MoveMethod { Horizontal = 0, Vertical = 1 };

  engine::WeakRef<engine::ui::Image> rootImage;   // the image the shine crosses
  engine::WeakRef<engine::ui::Image> rightImage;  // the strip
  MoveMethod moveMethod = MoveMethod::Horizontal;
  float speed = 5.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  float width_ = 0;
  float height_ = 0;
};
