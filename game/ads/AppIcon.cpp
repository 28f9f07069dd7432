/*
 * Fills a promo tile with one catalogue app and sends its taps to the store. Start or init leads
 * to Reload, which copies the app list, settles the index and asks PromoManager for the pictures.
 * Its callback reaches OnPicture, which passes each kind that arrived to its own refresh method.
 * Those read the cached file, register it in the sprite atlas under a key made from the package
 * name, and reveal the tile with ShowTile. They find the app through curApp, so `apps` and `index`
 * have to be set before a picture arrives.
 */
#include "game/ads/AppIcon.h"

#include <fstream>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/image/Image.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UITweens.h"
#include "game/ads/PromoManager.h"
#include "game/ads/StoreLink.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A cached picture as an atlas sprite under `key` (replacing the previous one); nullptr when
// the file is missing or not a picture.
const engine::ui::Sprite* LoadPicture(const std::string& file, const std::string& key) {
  // With an error code, exists() reports a file system error as false instead of throwing, so an
  // unreadable path counts as a missing file.
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return nullptr;
  try {
    return engine::ui::SpriteAtlas::Instance().Add(key, engine::LoadImageFile(file));
  } catch (const engine::ImageError& e) {
    // A damaged picture costs only itself: callers test for nullptr and leave the sprite they
    // already show.
    spdlog::info("promo: {}", e.what());
    return nullptr;
  }
}

// The search starts at the parent, so `path` may also reach below a sibling, as "infoMask/Info"
// does. A tile without a parent finds nothing.
engine::GameObject* Sibling(const engine::Component& c, const char* path) {
  engine::Transform* parent = c.transform().parent();
  engine::Transform* t = parent ? parent->Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

// The pointer leads into this tile's own `apps`, so it must not be kept across a Reload, which
// assigns that vector anew. An index outside the list, including any index into an empty one,
// gives nullptr.
const AppData* AppIcon::curApp() const {
  return index >= 0 && index < static_cast<int>(apps.size()) ? &apps[static_cast<std::size_t>(index)] : nullptr;
}

bool AppIcon::Showing() const { return gameObject().activeInHierarchy(); }

void AppIcon::Start() {
  if (auto* button = gameObject().GetComponent<engine::ui::Button>())
    button->onClick.AddListener([this] { LinkToAppStore(); });
  if (engine::ui::Text* t = nameText.get()) t->gameObject().SetActive(isShowName);
  if (engine::ui::Image* ad = adImage.get()) ad->gameObject().SetActive(isShowAD);
  if (engine::ui::Image* mark = newIconImage.get()) mark->gameObject().SetActive(false);
  if (isInitData) Reload();
}

void AppIcon::init(int appIndex) {
  // Ends the fade loop of the app shown before. Clearing isDefault then makes Reload keep the
  // given index instead of taking one from the rotation.
  StopAllCoroutines();
  isDefault = false;
  index = appIndex;
  Reload();
}

void AppIcon::Reload() {
  PromoManager* promo = PromoManager::Instance();
  if (!promo) return;
  apps = promo->appList;
  if (isDefault) index = promo->GetAppIndex();
  // The pictures may arrive after the tile is destroyed. The weak reference turns such a late
  // callback into nothing.
  engine::WeakRef<AppIcon> self(this);
  promo->DownloadAppData(index, [self](bool icon, bool gif, bool banner) {
    if (AppIcon* me = self.get()) me->OnPicture(icon, gif, banner);
  });
}

void AppIcon::OnPicture(bool isIcon, bool isGif, bool isBanner) {
  // An inactive tile takes no picture, so no sprite is loaded and no coroutine started for it.
  if (!Showing()) return;
  if (isIcon) RefreshIcon();
  if (isGif && isShowGif) RefreshGif();
  // The parameter hides the member of the same name: the first says that a banner arrived,
  // `this->isBanner` that this tile shows banners.
  if (isBanner && this->isBanner) RefreshBanner();
}

void AppIcon::RefreshIcon() {
  const AppData* app = curApp();
  if (!app) return;
  if (engine::ui::Text* t = nameText.get()) t->SetText(app->name);
  if (engine::ui::Image* mark = newIconImage.get())
    mark->gameObject().SetActive(isShowNewIcon && PromoManager::Instance()->IsNewApp(app->packageName));
  if (const engine::ui::Sprite* s = LoadPicture(app->iconPath, "promo:" + app->packageName + ":icon")) {
    if (engine::ui::Image* icon = iconImage.get()) icon->SetSprite(s);
    ShowTile();
  }
}

void AppIcon::RefreshGif() {
  const AppData* app = curApp();
  GifImage* view = gifImage.get();
  if (!app || !view) return;
  if (engine::ui::Text* t = nameText.get()) t->SetText(app->name);
  // A fade loop left from an earlier call would run beside the new one and the two would fight
  // over the icon's opacity.
  StopAllCoroutines();
  if (engine::ui::Image* icon = iconImage.get()) {
    // The running fade goes first, or it would overwrite the alpha set next. The reset matters
    // because a fade cut off halfway would leave the icon half transparent.
    engine::Tweens::Kill(icon);
    icon->color.a = 1;
  }
  view->Stop();
  std::error_code ec;
  if (!std::filesystem::exists(app->gifPath, ec)) {
    view->Clear();
    return;
  }
  const std::vector<std::uint8_t> bytes = ReadBytes(app->gifPath);
  engine::WeakRef<AppIcon> self(this);
  // The callback runs only if at least one frame was decoded. A broken animation therefore starts
  // no fade loop, and the static icon stays opaque. `bytes` need only last for this call, as Play
  // decodes before it returns.
  view->Play(bytes, "promo:" + app->packageName + ":gif", [self] {
    AppIcon* me = self.get();
    if (!me) return;
    me->ShowTile();
    me->StartCoroutine(me->FadeLoop());
  });
}

// The static icon fades out over the animation now and then, and back.
engine::Routine AppIcon::FadeLoop() {
  // One round takes 6 s: 1.5 s of static icon, 0.5 s fading out, 3 s of animation alone, 1 s
  // fading in. The loop has no exit of its own; StopAllCoroutines ends it. The icon is looked up
  // again after each wait because it may have gone meanwhile.
  for (;;) {
    co_await engine::WaitSeconds{1.5};
    if (engine::ui::Image* icon = iconImage.get()) engine::ui::UITweens::Fade(*icon, 0, 0.5f);
    co_await engine::WaitSeconds{0.5 + 3.0};
    if (engine::ui::Image* icon = iconImage.get()) engine::ui::UITweens::Fade(*icon, 1, 1.0f);
    co_await engine::WaitSeconds{1.0};
  }
}

void AppIcon::RefreshBanner() {
  const AppData* app = curApp();
  if (!app) return;
  if (engine::GameObject* title = Sibling(*this, "title"))
    if (auto* t = title->GetComponent<engine::ui::Text>()) t->SetText(app->name);
  engine::GameObject* mask = Sibling(*this, "infoMask");
  engine::GameObject* info = Sibling(*this, "infoMask/Info");
  if (auto* t = info ? info->GetComponent<engine::ui::Text>() : nullptr) {
    t->SetText(app->description);
    auto* rect = info->GetComponent<engine::ui::RectTransform>();
    auto* maskRect = mask ? mask->GetComponent<engine::ui::RectTransform>() : nullptr;
    // Measured after SetText, so it is the width of the new description.
    const float width = t->PreferredSize().x;
    if (rect && maskRect && width > maskRect->size().x) {
      // Without this, a second refresh would leave two endless scrolls moving the same text.
      engine::Tweens::Kill(rect);
      rect->sizeDelta.x = width;
      // Only text wider than its mask scrolls. A 500 wide text in a 300 wide mask moves left by
      // 500 - 300 + 50 = 250, over 8 s after a 2 s delay, then starts again.
      const float shift = width - maskRect->size().x + 50;
      engine::ui::UITweens::AnchorPosX(*rect, rect->anchoredPosition.x - shift, 8.0f)
          .SetDelay(2.0f)
          .SetEase(engine::Ease::Linear)
          .SetLoops(-1, engine::LoopType::Restart);
    }
  }
  if (engine::GameObject* touch = Sibling(*this, "touchArea"))
    if (auto* b = touch->GetComponent<engine::ui::Button>()) {
      // This method runs for each banner that arrives. If the listeners piled up, one tap would
      // open the store several times.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([this] { LinkToAppStore(); });
    }
  // Title, description and touch area are filled in either way; the flag holds back only the
  // picture.
  if (!isShowBanner) return;
  if (engine::GameObject* img = Sibling(*this, "bannerImg"))
    if (const engine::ui::Sprite* s = LoadPicture(app->bannerPath, "promo:" + app->packageName + ":banner")) {
      if (auto* image = img->GetComponent<engine::ui::Image>()) image->SetSprite(s);
      ShowTile();
    }
}

void AppIcon::ShowTile() {
  if (engine::ui::CanvasGroup* g = group.get()) {
    g->alpha = 1;
    g->blocksRaycasts = true;
  }
}

void AppIcon::LinkToAppStore() {
  const AppData* app = curApp();
  // A package name of three characters or fewer opens nothing.
  if (!app || app->packageName.size() <= 3) return;
  PromoManager* promo = PromoManager::Instance();
  if (promo && promo->IsNewApp(app->packageName)) {
    promo->SetIsNewFasle(app->packageName);
    // Hidden here at once, since RefreshIcon would update the mark only when another icon arrives.
    if (engine::ui::Image* mark = newIconImage.get()) mark->gameObject().SetActive(false);
  }
  StoreLink::Application_link(app->packageName, StoreLink::kMarket);
}
