#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GifImage.h"
#include "game/ads/PromoCatalogue.h"

// A promo tile: one catalogue app at a time (the next of the rotation, or a fixed position),
// its cached icon, animated icon or banner, a "new" mark, and the store page on a tap.
class AppIcon : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Promo/AppIcon";

  bool isDefault = true;  // take the next app of the rotation; otherwise the app at `index`
  int index = 0;
  bool isInitData = true;
  bool isShowName = true, isShowGif = true, isShowAD = true, isShowNewIcon = true, isShowBanner = true;
  bool isBanner = false;

  engine::WeakRef<engine::ui::Text> nameText;
  engine::WeakRef<engine::ui::Image> adImage, newIconImage, iconImage;
  engine::WeakRef<GifImage> gifImage;
  engine::WeakRef<engine::ui::CanvasGroup> group;  // the tile's opacity

  const AppData* curApp() const;
  std::vector<AppData> apps;

  // Shows the app at `appIndex`: stops the tile's running work and reloads it.
  void init(int appIndex);
  void Reload();
  void LinkToAppStore();

 protected:
  void Start() override;

 private:
  void OnPicture(bool isIcon, bool isGif, bool isBanner);
  void RefreshIcon();
  void RefreshGif();
  void RefreshBanner();
  void ShowTile();  // fully opaque and tappable, once a picture is in
  engine::Routine FadeLoop();
  bool Showing() const;
};
