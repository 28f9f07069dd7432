#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Image.h"
#include "engine/ui/ImagePage.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// The one atlas of interface pictures, looked up by name. It starts with a plain white
// square (what an image without a sprite draws with); the app adds its drawn shapes and
// pictures by name.
class SpriteAtlas {
 public:
  static constexpr int kPageSize = 2048;
  // The first page takes the launch's shapes and pictures. It is drawn on the first frame, where
  // the driver clears a new page's storage: 2 ms for this size, 8 ms for a full page.
  static constexpr int kFirstPageSize = 1024;
  static constexpr int kPadding = 2;
  static constexpr const char* kWhite = "white";

  static SpriteAtlas& Instance();
  SpriteAtlas();  // an atlas holding the white square
  // Moved, not copied: its sprites stay where they are, so the white square's pointer holds.
  SpriteAtlas(SpriteAtlas&&) = default;
  SpriteAtlas& operator=(SpriteAtlas&&) = default;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // The plain white square, for elements without a sprite: their colour shows as it is.
  const Sprite* white() const { return white_; }

  // A deferred picture is made and placed here, the first time it is asked for.
  const Sprite* Find(std::string_view name);
  // Adds a straight-alpha RGBA picture (rows top to bottom). Adding a name again replaces the
  // picture; elements showing it pick the new one up. nullptr when it cannot fit on a page.
  const Sprite* Add(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                    glm::vec4 border = glm::vec4(0));
  // A decoded picture (the emoji art): straight alpha, rows from the top.
  const Sprite* Add(const std::string& name, const engine::Image& picture, glm::vec4 border = glm::vec4(0));
  // A drawn shape (PaintBox, PaintShineBand), already premultiplied.
  const Sprite* AddPainted(const std::string& name, const PaintedShape& shape);
  // A picture made only when first asked for (decoding art no screen shows costs time and
  // memory). A name already present keeps its picture.
  void AddDeferred(const std::string& name, std::function<engine::Image()> picture);
  // The name is present, placed or deferred.
  bool Has(std::string_view name) const { return sprites_.contains(name) || deferred_.contains(name); }

  const std::vector<std::unique_ptr<ImagePage>>& pages() const { return pages_; }
  std::vector<std::string> names() const;  // the placed ones

 private:
  const Sprite* Place(const std::string& name, const RgbaImage& premultiplied, glm::vec4 border, glm::vec4 outset);

  std::vector<std::unique_ptr<ImagePage>> pages_;
  std::vector<ShelfPacker> packers_;
  std::map<std::string, Sprite, std::less<>> sprites_;  // map nodes keep Sprite pointers stable
  std::map<std::string, std::function<engine::Image()>, std::less<>> deferred_;
  const Sprite* white_ = nullptr;
};

}  // namespace engine::ui
