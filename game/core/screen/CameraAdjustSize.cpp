/*
 * Picks an orthographic size from the screen's width / height once, at Awake, and sets the quality
 * level.
 */
#include "game/core/screen/CameraAdjustSize.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"

float CameraAdjustSize::OrthographicSizeFor(int width, int height) {
  if (height <= 0) return 3.6f;
  // Proportions compared in hundredths, the precision the table was made at.
  const long q = std::lround(static_cast<double>(width) / height * 100.0);
  // A 2400 x 1080 screen gives 222, above 210, so 3.66; 1080 x 1920 gives 56 and falls to 3.6.
  switch (q) {
    case 125: return 5.46f;
    case 133: return 4.98f;
    case 150: return 4.4f;
    case 160: return 4.14f;
    case 167: return 3.84f;
    case 178: return 3.6f;
    case 200: return 3.63f;
    case 207: return 3.62f;
    default: return q > 210 ? 3.66f : 3.6f;
  }
}

void CameraAdjustSize::Awake() {
  // A child object is left to share its parent's lifetime.
  if (!transform().parent()) engine::DontDestroyOnLoad(&gameObject());
  if (auto* camera = gameObject().GetComponent<engine::Camera>())
    camera->orthographicSize = OrthographicSizeFor(engine::Screen::width(), engine::Screen::height());
  engine::QualitySettings::SetQualityLevel(5, true);
}
