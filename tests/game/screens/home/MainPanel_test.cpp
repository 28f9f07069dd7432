// The home screen: what it shows for the level and the hearts, and the start dialog's level start
// with its pre-level boosters, streak and heart.
#include "game/screens/common/ItemShopPanel.h"
#include "game/screens/home/HeartShopPanel.h"
#include "tests/game/screens/home/HomeGame.h"

namespace {

// The toggles and the streak unlock at their levels; each opening starts with nothing chosen.
TEST_F(HomeGame, BoostersAndStreakUnlockAtTheirLevels) {
  ArriveHome();
  struct Case {
    int level;
    bool clock, light, streak;
  };
  for (const Case c : {Case{9, false, false, false}, Case{10, false, true, false}, Case{17, false, true, false},
                       Case{18, true, true, false}, Case{19, true, true, false}, Case{20, true, true, true}}) {
    ShowHomeAt(c.level);
    OpenDialog();
    MainPanel& home = Home();
    EXPECT_EQ(TextOf(home.StartPanelLeveltxt), "Level " + std::to_string(c.level));
    EXPECT_EQ(Shown(home.Gird_Clock_Btn, "lock"), c.clock) << c.level;
    EXPECT_EQ(Shown(home.Gird_Clock_Btn, "unlock"), !c.clock) << c.level;
    EXPECT_EQ(Shown(home.Gird_Light_Btn, "lock"), c.light) << c.level;
    EXPECT_EQ(Shown(home.Gird_Light_Btn, "unlock"), !c.light) << c.level;
    EXPECT_EQ(Shown(home.Rushobj, "lock"), c.streak) << c.level;
    EXPECT_EQ(Shown(home.Rushobj, "unlock"), !c.streak) << c.level;
    // A locked toggle cannot be chosen.
    game.Press(home.ClockButton.get());
    EXPECT_EQ(home.Gird_Clock_Btn_Use, c.clock) << c.level;
    EXPECT_EQ(Shown(home.Gird_Clock_Btn, "lock/ready"), c.clock) << c.level;
    game.Press(home.StartPanelCloseButton.get());
    EXPECT_FALSE(home.StartPanelOpen());
  }
  OpenDialog();
  EXPECT_FALSE(Home().Gird_Clock_Btn_Use);
  EXPECT_FALSE(Shown(Home().Gird_Clock_Btn, "lock/ready"));
}

// The background changes every 5 levels and cycles through four; the level chest fills every 7.
TEST_F(HomeGame, BackgroundAndLevelChestFollowTheLevel) {
  ArriveHome();
  struct Case {
    int level, background, chest;
  };
  for (const Case c : {Case{4, 0, 4}, Case{5, 1, 5}, Case{7, 1, 0}, Case{13, 2, 6}, Case{19, 3, 5}, Case{20, 0, 6}}) {
    ShowHomeAt(c.level);
    MainPanel& home = Home();
    ASSERT_EQ(home.BgSprite.size(), 4u);
    EXPECT_EQ(home.BGMask->sprite(), engine::ui::SpriteAtlas::Instance().Find(home.BgSprite[c.background])) << c.level;
    EXPECT_FLOAT_EQ(home.LevelBox_Pro->fillAmount, c.chest / 7.0f) << c.level;
    EXPECT_EQ(TextOf(home.StartBtnLeveltxt), "Level " + std::to_string(c.level));
  }
}

// A streak of 3 gives 3 extra times and 3 lightnings in the level, none of them from the stock.
TEST_F(HomeGame, StreakBoostersComeFreeIntoTheLevel) {
  ArriveHome();
  Save().CurRoyalRushLevel = 3;
  Save().ProSkill_Clock_ItemNum = 2;
  Save().ProSkill_Light_ItemNum = 2;
  DataManager::SaveGameDataToJson();
  DataManager::SaveProSkillItem();
  EasyLevel(21, 300, 30, 5);
  ShowHomeAt(21);
  OpenDialog();
  EXPECT_TRUE(Shown(Home().select, "3"));
  EXPECT_FALSE(Shown(Home().select, "1"));
  EXPECT_FLOAT_EQ(Home().royalfill->fillAmount, 1.0f);
  const int hearts = Save().CurrentEnergy;
  game.Press(Home().StartPanelPlayButton.get());
  game.Advance(1.0);

  EXPECT_FALSE(Ui().IsActive(UIType::MAIN));
  EXPECT_TRUE(game.Manager().Mode_2->activeSelf());
  EXPECT_EQ(Save().CurrentEnergy, hearts - 1);
  EXPECT_TRUE(MainPanel::InGameFirst_Click);
  EXPECT_EQ(game.Manager().model_2_ReadyStartProGame.ReadyClockNum, 3);
  EXPECT_EQ(game.Manager().model_2_ReadyStartProGame.ReadyLightNum, 3);
  // Three lightnings took 9 objects; three extra times added 30 seconds to the 300.
  EXPECT_EQ(game.ProgressText(), "9/30");
  EXPECT_GT(game.Hud().Seconds(), 320);
  EXPECT_LE(game.Hud().Seconds(), 330);
  EXPECT_EQ(Save().ProSkill_Clock_ItemNum, 2);
  EXPECT_EQ(Save().ProSkill_Light_ItemNum, 2);
  EXPECT_EQ(StoredCount(Save().ProSkill_Clock_ItemId), 2);
  EXPECT_EQ(StoredCount(Save().ProSkill_Light_ItemId), 2);
}

// A toggle with none owned opens the shop on its item; once bought it can be chosen.
TEST_F(HomeGame, ToggleWithNoneOwnedOpensTheShopOnItsItem) {
  ArriveHome();
  ShowHomeAt(21);
  struct Case {
    bool clock;
    int item;
  };
  for (const Case c : {Case{true, 7}, Case{false, 5}}) {
    int& count = c.clock ? Save().ProSkill_Clock_ItemNum : Save().ProSkill_Light_ItemNum;
    count = 0;
    Save().coin = 100;
    OpenDialog();
    MainPanel& home = Home();
    const auto& toggle = c.clock ? home.Gird_Clock_Btn : home.Gird_Light_Btn;
    EXPECT_TRUE(Shown(toggle, "lock/buy"));
    EXPECT_FALSE(Shown(toggle, "lock/add"));
    game.Press((c.clock ? home.ClockButton : home.LightButton).get());
    ItemShopPanel* shop = Ui().GetPanel<ItemShopPanel>(UIType::ITEMSHOP);
    ASSERT_TRUE(shop && Ui().IsActive(UIType::ITEMSHOP));
    EXPECT_EQ(shop->ButtonIndex, c.item);
    EXPECT_FALSE(c.clock ? home.Gird_Clock_Btn_Use : home.Gird_Light_Btn_Use);

    game.Press(shop->CoinButton);
    game.Advance(1.0);
    EXPECT_FALSE(Ui().IsActive(UIType::ITEMSHOP));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(Shown(toggle, "lock/buy"));
    EXPECT_TRUE(Shown(toggle, "lock/add"));
    EXPECT_EQ(TextAt(toggle, "lock/add/txt"), "1");
    game.Press((c.clock ? home.ClockButton : home.LightButton).get());
    EXPECT_TRUE(c.clock ? home.Gird_Clock_Btn_Use : home.Gird_Light_Btn_Use);
    EXPECT_TRUE(Shown(toggle, "lock/ready"));
    game.Press(home.StartPanelCloseButton.get());
  }
}

// Without a heart the play button opens the heart shop; the chosen boosters are spent anyway.
TEST_F(HomeGame, NoHeartOpensTheHeartShopAndTheBoostersAreGone) {
  ArriveHome();
  Save().CurrentEnergy = 0;
  Save().IsInfiniteEnergy = false;
  Save().ProSkill_Clock_ItemNum = 2;
  Save().ProSkill_Light_ItemNum = 2;
  ShowHomeAt(21);
  OpenDialog();
  game.Press(Home().ClockButton.get());
  game.Press(Home().LightButton.get());
  game.Press(Home().StartPanelPlayButton.get());
  game.Advance(0.5);

  ASSERT_TRUE(Ui().IsActive(UIType::HEARTSHOP));
  EXPECT_FALSE(Ui().GetPanel<HeartShopPanel>(UIType::HEARTSHOP)->IsBtnClickHeartShop);
  EXPECT_TRUE(Ui().IsActive(UIType::MAIN));
  EXPECT_FALSE(Home().StartPanelOpen());
  EXPECT_FALSE(game.Manager().Mode_2->activeSelf());
  EXPECT_EQ(Save().CurrentEnergy, 0);
  EXPECT_EQ(Save().ProSkill_Clock_ItemNum, 1);
  EXPECT_EQ(Save().ProSkill_Light_ItemNum, 1);
  EXPECT_EQ(StoredCount(Save().ProSkill_Clock_ItemId), 1);
  EXPECT_EQ(StoredCount(Save().ProSkill_Light_ItemId), 1);
  // Reopened, the dialog has nothing chosen.
  game.Press(Ui().GetPanel<HeartShopPanel>(UIType::HEARTSHOP)->CloseButton.get());
  game.Advance(0.5);
  OpenDialog();
  EXPECT_FALSE(Home().Gird_Clock_Btn_Use);
  EXPECT_FALSE(Home().Gird_Light_Btn_Use);
}

// Full hearts show "Full" and no add button; a started level shows the countdown and the button
// opens the heart shop; infinite hearts show their mark and count down.
TEST_F(HomeGame, HeartsShowFullOrTheCountdownAndTheInfiniteMark) {
  ArriveHome();
  MainPanel& home = Home();
  ASSERT_EQ(Save().CurrentEnergy, 5);
  EXPECT_EQ(TextOf(home.HPText), "5");
  EXPECT_EQ(TextOf(home.CountDownText), "Full");
  EXPECT_EQ(home.addicon->sprite(), engine::ui::SpriteAtlas::Instance().Find(home.NoCanAddheartImg));
  EXPECT_FALSE(home.HeartButton->interactable);
  EXPECT_FALSE(home.InfiniteObj->activeSelf());

  EasyLevel(2, 300, 6, 1);
  OpenDialog();
  game.Press(home.StartPanelPlayButton.get());
  game.Advance(60.0);
  game.Press(game.Hud().PauseButton);
  game.Press(Ui().GetPanel<PausePanel>(UIType::PAUSE)->QuitButton.get());
  game.Advance(0.5);
  CloseHouseAd();
  ASSERT_TRUE(Ui().IsActive(UIType::MAIN));
  EXPECT_EQ(TextOf(home.HPText), "4");
  EXPECT_EQ(TextOf(home.CountDownText), "03:58");
  EXPECT_EQ(home.addicon->sprite(), engine::ui::SpriteAtlas::Instance().Find(home.CanAddheartImg));
  game.Advance(60.0);
  EXPECT_EQ(TextOf(home.CountDownText), "02:58");
  // This machine is offline: the offline notice came up during the waits.
  Ui().HidePanel(UIType::OFFNET, false);
  game.Press(home.HeartButton.get());
  ASSERT_TRUE(Ui().IsActive(UIType::HEARTSHOP));
  EXPECT_TRUE(Ui().GetPanel<HeartShopPanel>(UIType::HEARTSHOP)->IsBtnClickHeartShop);
  Ui().HidePanel(UIType::HEARTSHOP, false);

  game.Controller().SaveRewardData(2, 15);
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, nullptr);
  EXPECT_TRUE(home.InfiniteObj->activeSelf());
  EXPECT_EQ(TextOf(home.CountDownInfiniteText), "15:00");
  game.Advance(30.5);
  EXPECT_EQ(TextOf(home.CountDownInfiniteText), "14:29");
  // The last heart comes back: "Full", and the add button is off again.
  game.Advance(210.0);
  EXPECT_EQ(Save().CurrentEnergy, 5);
  EXPECT_EQ(TextOf(home.CountDownText), "Full");
  EXPECT_FALSE(home.HeartButton->interactable);
}

}  // namespace
