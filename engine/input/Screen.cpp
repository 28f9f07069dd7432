/*
 * Keeps the view's size, safe area and DPI in one static record, which setters write and getters
 * read without a lock.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  bool customSafeArea = false;
  glm::vec4 safeArea{0.0f};
  float dpi = 96.0f;
};

ScreenState& S() {
  static ScreenState state;  // the one display of the process
  return state;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

void Screen::SetSize(int width, int height) {
  // Each side is at least 1: 0 x -5 becomes 1 x 1.
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}

glm::vec4 Screen::safeArea() {
  // Until an area is set, the answer follows the current size; a set one ignores later SetSize
  // calls.
  if (S().customSafeArea) return S().safeArea;
  return {0.0f, 0.0f, static_cast<float>(S().width), static_cast<float>(S().height)};
}

void Screen::SetSafeArea(glm::vec4 area) {
  S().customSafeArea = true;
  S().safeArea = area;
}

float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
void Screen::Reset() { S() = ScreenState{}; }

}  // namespace engine
