// The item shop opened from the booster bar: coins, the video, and a shop with nothing on offer.
#include "game/ads/AdsPanel.h"
#include "game/ads/OurAdsManager.h"
#include "game/ads/ServiceRoot.h"
#include "game/core/SDKManager.h"
#include "tests/game/play2/BoosterGame.h"

namespace {

// 79 coins buy nothing; 80 buy one, leave 0, and the level's button can use it at once.
TEST_F(BoosterGame, TheShopSellsForEightyCoins) {
  Start(12);
  Give(Id::Undo, 0);
  SaveData::Instance().coin = 79;
  Press(Id::Undo);
  ItemShopPanel* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->CoinTxt->text, "79");
  game.Press(shop->CoinButton);
  game.Frame();
  EXPECT_EQ(Tip(), "Lack of coins!");
  EXPECT_EQ(Stock(Id::Undo), 0);
  EXPECT_EQ(SaveData::Instance().coin, 79);
  EXPECT_NE(OpenShop(), nullptr);

  SaveData::Instance().coin = 80;
  game.Press(shop->CoinButton);
  game.Advance(0.5);
  EXPECT_EQ(SaveData::Instance().coin, 0);
  EXPECT_EQ(Stock(Id::Undo), 1);
  EXPECT_EQ(OpenShop(), nullptr);
  EXPECT_EQ(BadgeOf(Id::Undo), "1");
  EXPECT_TRUE(game.TapsAllowed());
  ASSERT_TRUE(TapDistinct(1));
  Press(Id::Undo);
  EXPECT_TRUE(game.TrayKinds().empty());

  // What was bought is stored.
  game.Restart(7);
  Start(12);
  EXPECT_EQ(SaveData::Instance().coin, 0);
  EXPECT_EQ(Stock(Id::Undo), 0);
}

// Each item of the shop adds one of its own kind, whoever opened it.
TEST_F(BoosterGame, EachShopItemAddsOneOfItsKind) {
  Start(12);
  SaveData& save = SaveData::Instance();
  const std::vector<std::pair<int, int*>> cases = {{1, &Stock(Id::Magnet)},
                                                   {2, &Stock(Id::Undo)},
                                                   {3, &Stock(Id::Fan)},
                                                   {4, &Stock(Id::Freeze)},
                                                   {5, &save.ProSkill_Light_ItemNum},
                                                   {6, &save.ProSkill_Gird8_ItemNum},
                                                   {7, &save.ProSkill_Clock_ItemNum},
                                                   {8, &Stock(Id::Lightning)}};
  for (const auto& [index, count] : cases) {
    save.coin = 100;
    const int before = *count;
    auto* shop = UIManager::Instance().ShowPanel<ItemShopPanel>(
        UIType::ITEMSHOP, false, [index = index](ItemShopPanel* p) { p->ButtonChoose(index); });
    ASSERT_NE(shop, nullptr);
    shop->CoinBuy();
    EXPECT_EQ(*count, before + 1) << index;
    EXPECT_EQ(save.coin, 20) << index;
    game.Advance(0.5);
  }
}

// Mend: the level's clock stands while the shop (and its video) is open, and goes on from where
// it stood once the shop closes.
TEST_F(BoosterGame, TheClockStandsWhileTheShopIsOpen) {
  Start(12);
  Give(Id::Undo, 0);
  game.Advance(2.0);
  Press(Id::Undo);
  ItemShopPanel* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  const std::string clock = game.ClockText();
  game.Advance(10.0);
  EXPECT_EQ(game.ClockText(), clock);
  shop->ClossBtn();
  game.Advance(0.5);
  EXPECT_EQ(game.ClockText(), clock);
  game.Advance(3.0);
  EXPECT_NE(game.ClockText(), clock);
}

// A finished video adds exactly one and leaves the coins alone.
TEST_F(BoosterGame, AWatchedVideoGrantsOneItem) {
  Start(12);
  StartServices();  // the ad services, as the start scene makes them
  Give(Id::Freeze, 0);
  SaveData::Instance().coin = 30;
  Press(Id::Freeze);
  ItemShopPanel* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  game.Press(shop->VideoButton);
  game.Advance(0.5);
  AdsPanel* video = OurAdsManager::Instance().adsPanel.get();
  ASSERT_NE(video, nullptr);
  game.Advance(15.2);
  video->Close();
  game.Advance(0.5);
  EXPECT_EQ(Stock(Id::Freeze), 1);
  EXPECT_EQ(SaveData::Instance().coin, 30);
  EXPECT_EQ(OpenShop(), nullptr);
}

// Mend: the lightning's button with none left sells the level's lightning, not a pre-level one.
TEST_F(BoosterGame, AnEmptyLightningIsSoldInTheLevel) {
  Start(12);
  Give(Id::Lightning, 0);
  SaveData::Instance().coin = 500;
  const int preLevel = SaveData::Instance().ProSkill_Light_ItemNum;
  Press(Id::Lightning);
  ItemShopPanel* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->CoinButton->interactable);
  game.Press(shop->CoinButton);
  game.Advance(0.5);
  EXPECT_EQ(Stock(Id::Lightning), 1);
  EXPECT_EQ(SaveData::Instance().ProSkill_Light_ItemNum, preLevel);
  EXPECT_EQ(BadgeOf(Id::Lightning), "1");
}

// A shop opened on no item neither charges nor grants, even right after it offered something.
TEST_F(BoosterGame, AShopWithoutAnItemChargesNothing) {
  Start(12);
  Give(Id::Undo, 0);
  Press(Id::Undo);
  ASSERT_NE(OpenShop(), nullptr);
  OpenShop()->ClossBtn();
  game.Advance(0.5);

  SaveData::Instance().coin = 500;
  std::array<int, 10> stock = SaveData::Instance().Skill_ID_Num;
  auto* shop = dynamic_cast<ItemShopPanel*>(UIManager::Instance().ShowPanel(UIType::ITEMSHOP, false));
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->ButtonIndex, 0);
  EXPECT_FALSE(shop->CoinButton->interactable);
  shop->CoinBuy();
  shop->WathGetReward();
  game.Advance(0.5);
  EXPECT_EQ(SaveData::Instance().coin, 500);
  EXPECT_EQ(SaveData::Instance().Skill_ID_Num, stock);
}

}  // namespace
