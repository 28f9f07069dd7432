/*
 * Puts a real AppIcon tile on a canvas and checks what it shows and does with a promoted app taken
 * from a local server. SetUp starts the services and waits for the catalogue, so a tile created by
 * Tile finds the list ready. Settle steps time until PromoManager is idle, which lets the tile's
 * picture downloads finish before a test looks at it.
 */
#include <filesystem>

#include "engine/core/Prefab.h"
#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/ads/AppIcon.h"
#include "game/ads/PromoManager.h"
#include "game/ads/ServiceRoot.h"
#include "game/core/SDKManager.h"
#include "tests/engine/net/DevServerProcess.h"
#include "tests/game/ads/ServicesFixture.h"

namespace {

class PromoTileTest : public ServicesTest {
 protected:
  void SetUp() override {
    AppConfig c = AppConfig::Get();
    c.catalogueUrl = server_.Url("/promo/Game.xml");
    c.downloadBase = server_.Url("/promo/");
    c.installedPackages = {"com.tallowbyte.tidepool"};
    c.storeBaseUrl = server_.Url("/store/details?id=");
    AppConfig::Set(c);
    // The program named true ignores its arguments and exits with 0, which is the exit code the
    // store page test looks for.
    engine::Host::SetOpenerProgram("true");  // no browser in tests
    StartServices();
    Settle();
  }
  void TearDown() override {
    // Waits for programs still running before the opener is reset, so none outlives its test.
    engine::Host::WaitForOpeners();
    engine::Host::SetOpenerProgram("");
  }
  void Settle() {
    // Stops after 200 steps, about 10 seconds of stepped time, without failing by itself; the
    // checks that follow then show what is missing.
    for (int i = 0; i < 200 && !PromoManager::Instance()->idle(); ++i) AdvanceWithNet(0.05);
  }
  AppIcon* Tile(bool isDefault, int index = 0) {
    engine::ui::Canvas* canvas = MakeCanvas("screen");
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(AppIcon::kTemplate);
    EXPECT_NE(prefab, nullptr);
    engine::GameObject* go = engine::Instantiate(*prefab, &canvas->transform());
    auto* tile = go->GetComponent<AppIcon>();
    // These must be set before the first Frame below, since Start runs in it and works from them.
    tile->isDefault = isDefault;
    tile->index = index;
    Frame();  // Start
    Settle();
    // One more frame lets the tile take in what the downloads brought.
    Frame();
    return tile;
  }
  PromoManager& promo() { return *PromoManager::Instance(); }
  DevServerProcess server_;
};

TEST_F(PromoTileTest, ShowsTheCachedIconNameAndAnimation) {
  AppIcon* tile = Tile(false, 1);
  ASSERT_NE(tile->curApp(), nullptr);
  EXPECT_EQ(tile->nameText->text, "Mint Match");
  EXPECT_EQ(tile->iconImage->sprite(), engine::ui::SpriteAtlas::Instance().Find("promo:com.tallowbyte.mintmatch:icon"));
  EXPECT_FLOAT_EQ(tile->group->alpha, 1.0f);
  EXPECT_TRUE(tile->group->blocksRaycasts);
  EXPECT_TRUE(tile->newIconImage->gameObject().activeSelf());
  EXPECT_TRUE(tile->gifImage->playing());
  EXPECT_EQ(tile->gifImage->frameCount(), 12u);
  Advance(1.6);  // the icon starts to fade over the animation
  EXPECT_LT(tile->iconImage->color.a, 1.0f);
}

TEST_F(PromoTileTest, TappingANewAppOpensItsStorePageAndClearsItsMarkForGood) {
  AppIcon* tile = Tile(false, 0);
  // The check is on the difference, so it does not depend on how many apps the catalogue marks as
  // new.
  const int before = promo().GetNewAppNum();
  tile->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(promo().GetNewAppNum(), before - 1);
  EXPECT_FALSE(promo().IsNewApp("com.tallowbyte.skyhop"));
  EXPECT_FALSE(tile->newIconImage->gameObject().activeSelf());
  // Exactly one program was started, and it ended with 0.
  EXPECT_EQ(engine::Host::WaitForOpeners(), std::vector<int>{0});
}

TEST_F(PromoTileTest, WithoutACachedAnimationTheViewIsClearedAndTheIconStays) {
  const AppData& app = promo().appList[0];
  AppIcon* tile = Tile(false, 0);
  ASSERT_TRUE(tile->gifImage->playing());
  // Only the animation leaves the cache; the icon file stays, which is why the tile can still show
  // a picture after init runs again.
  std::filesystem::remove(app.gifPath);
  server_.Stop();  // and it cannot come again
  tile->init(0);
  Settle();
  Frame();
  EXPECT_FALSE(tile->gifImage->playing());
  EXPECT_FALSE(tile->gifImage->gameObject().GetComponent<engine::ui::Image>()->enabled());
  EXPECT_NE(tile->iconImage->sprite(), nullptr);
  EXPECT_FLOAT_EQ(tile->iconImage->color.a, 1.0f);
}

// Offline, or at a position the catalogue does not have, a panel shows no empty card to tap.
TEST_F(PromoTileTest, ATileWithNoPictureStaysHiddenAndUntappable) {
  server_.Stop();
  // SetUp has already loaded the catalogue, so it is position 40, far beyond its two promoted
  // apps, that leaves this tile without an app.
  AppIcon* tile = Tile(false, 40);
  EXPECT_EQ(tile->curApp(), nullptr);
  EXPECT_FLOAT_EQ(tile->group->alpha, 0.0f);
  EXPECT_FALSE(tile->group->blocksRaycasts);
}

TEST_F(PromoTileTest, DefaultTilesFollowTheRotation) {
  AppIcon* a = Tile(true);
  AppIcon* b = Tile(true);
  // A rotation cycle hands out each position once, so two tiles drawing from the same cycle cannot
  // get the same app.
  EXPECT_NE(a->index, b->index);
}

}  // namespace
