/*
 * Keeps one quality level per process, clamped to 0..5, and on request turns it into a shadow map
 * size: 512 from level 4, otherwise 256.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/render/Lighting.h"

namespace engine {
namespace {
int g_level = 5;  // the device's setting, one per process
}

int QualitySettings::GetQualityLevel() { return g_level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  g_level = std::clamp(level, 0, 5);
  if (applyExpensiveChanges) LightingSettings::Get().shadowMapSize = g_level >= 4 ? 512 : 256;
}

}  // namespace engine
