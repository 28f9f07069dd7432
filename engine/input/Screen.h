#pragma once
#include <glm/glm.hpp>

namespace engine {

// The game view in pixels: the portrait area the window shows (letterboxed inside it).
// Headless runs keep the phone-sized default of 1080 x 1920.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  static int width();
  static int height();
  static void SetSize(int width, int height);
  // x, y, width, height of the area free of notches and rounded corners (the whole view here).
  static glm::vec4 safeArea();
  static void SetSafeArea(glm::vec4 area);
  // Window pixels per game-view pixel are the window's business; this is the view's DPI guess.
  static float dpi();
  static void SetDpi(float dpi);
  static void Reset();
};

}  // namespace engine
