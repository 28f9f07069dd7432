#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ads/AppIcon.h"

// A list row of the promotion: a tile and the app's name and description beside it.
class AdItem : public engine::Component {
 public:
  engine::WeakRef<AppIcon> icon;
  engine::WeakRef<engine::ui::Text> nameText, infoText;

  void Reload();
};
