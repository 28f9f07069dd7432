#include "engine/render/Lighting.h"

namespace engine {

LightingSettings& LightingSettings::Get() {
  static LightingSettings settings;  // the scene's one light
  return settings;
}

}  // namespace engine
