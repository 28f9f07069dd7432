/*
 * Collects a canvas's triangles in drawing order and extends the current draw while page and
 * reading mode stay the same. Use only records the state; a draw is opened when geometry arrives,
 * so switching pages without drawing leaves no empty draw.
 */
#include "engine/ui/UIMesh.h"

namespace engine::ui {

void UIMesh::Clear(glm::vec2 size) {
  vertices_.clear();
  indices_.clear();
  draws_.clear();
  page_ = nullptr;
  distanceField_ = false;
  size_ = size;
  coverFrom_ = kNoCover;
  dims_.clear();
}

void UIMesh::SetQuadColor(std::uint32_t firstIndex, glm::vec4 color) {
  for (std::uint32_t i = firstIndex; i < firstIndex + 6 && i < indices_.size(); ++i)
    vertices_[indices_[i]].color = color;
}

bool UIMesh::Covers(glm::vec2 min, glm::vec2 max) const {
  // A mesh cleared without a size is not covered by anything.
  return size_.x > 0 && size_.y > 0 && min.x <= 0 && min.y <= 0 && max.x >= size_.x && max.y >= size_.y;
}

void UIMesh::Use(const ImagePage* page, bool distanceField) {
  page_ = page;
  distanceField_ = distanceField;
}

UIDraw& UIMesh::Current() {
  if (draws_.empty() || draws_.back().page != page_ || draws_.back().distanceField != distanceField_)
    draws_.push_back({page_, distanceField_, static_cast<std::uint32_t>(indices_.size()), 0});
  return draws_.back();
}

void UIMesh::AddQuad(const UIVertex& bl, const UIVertex& br, const UIVertex& tr, const UIVertex& tl) {
  // Must come before the indices are appended, since a new draw takes their current count as its
  // first index.
  UIDraw& d = Current();
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {bl, br, tr, tl});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  d.indexCount += 6;
}

void UIMesh::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
  UIDraw& d = Current();
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
  d.indexCount += 3;
}

}  // namespace engine::ui
