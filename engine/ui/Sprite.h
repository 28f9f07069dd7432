#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine::ui {

struct ImagePage;

// A named picture on an atlas page. Borders and outsets are in the sprite's own pixels.
struct Sprite {
  std::string name;
  const ImagePage* page = nullptr;
  glm::ivec4 pixels{0};  // x, y (top-left on the page), width, height
  glm::vec4 border{0};   // slice borders: left, bottom, right, top
  glm::vec4 outset{0};   // drawn outside the element's rectangle: shadows, lips
  bool opaque = false;   // every pixel fully opaque: nothing under it shows through

  glm::vec2 pixelSize() const { return {pixels.z, pixels.w}; }
  // Size of the picture without its outsets: what SetNativeSize gives an element.
  glm::vec2 nativeSize() const { return pixelSize() - glm::vec2(outset.x + outset.z, outset.y + outset.w); }
  bool hasBorder() const { return border != glm::vec4(0); }
  // Page texture coordinate of a point of the sprite given as a fraction, (0, 0) = bottom-left.
  glm::vec2 UV(glm::vec2 frac) const;
};

}  // namespace engine::ui
