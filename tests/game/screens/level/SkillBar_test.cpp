// The booster bar of the stacked-frame HUD: locks, badges, spending, refusals, the guide's gift.
#include "engine/input/Input.h"
#include "game/play2/SkillTestKeys.h"
#include "tests/game/play2/BoosterGame.h"

namespace {

const std::vector<ItemID> kAll = {ItemID::Freeze, ItemID::Fan, ItemID::Magnet, ItemID::Undo, ItemID::Lightning};

TEST_F(BoosterGame, ButtonsAreLockedBelowTheirLevelAndShowTheStockFromIt) {
  Start(3);
  for (Id id : kAll) {
    EXPECT_EQ(IconOf(id), ItemSkill::kLockSprite);
    EXPECT_FALSE(Enabled(id));
    EXPECT_FALSE(ShowsCount(id));
    EXPECT_FALSE(ShowsAdd(id));
  }
  Give(Id::Undo, 2);
  Start(12);
  for (Id id : kAll) {
    EXPECT_EQ(IconOf(id), ItemSkill::IconSprite(id));
    EXPECT_TRUE(Enabled(id));
  }
  EXPECT_TRUE(ShowsCount(Id::Undo));
  EXPECT_FALSE(ShowsAdd(Id::Undo));
  EXPECT_EQ(BadgeOf(Id::Undo), "2");
  EXPECT_FALSE(ShowsCount(Id::Magnet));
  EXPECT_TRUE(ShowsAdd(Id::Magnet));
}

// A use spends one, the badge follows, and the stock is what a restarted game finds.
TEST_F(BoosterGame, AUseSpendsOneAndTheStockSurvivesARestart) {
  Start(12);
  Give(Id::Undo, 2);
  ASSERT_TRUE(TapDistinct(1));
  Press(Id::Undo);
  EXPECT_TRUE(game.TrayKinds().empty());
  EXPECT_EQ(Stock(Id::Undo), 1);
  EXPECT_EQ(BadgeOf(Id::Undo), "1");

  game.Restart(7);
  Start(12);
  EXPECT_EQ(Stock(Id::Undo), 1);
  EXPECT_EQ(BadgeOf(Id::Undo), "1");
  ASSERT_TRUE(TapDistinct(1));
  Press(Id::Undo);
  EXPECT_EQ(Stock(Id::Undo), 0);
  EXPECT_TRUE(ShowsAdd(Id::Undo));
  EXPECT_FALSE(ShowsCount(Id::Undo));
}

// Every refusal leaves the stock alone; the player is told why where there is something to say.
TEST_F(BoosterGame, RefusalsSpendNothing) {
  // Wide layers of many kinds: six kinds without a pair are in view from the start.
  Start(2);
  AddLevel(28, 60, 8, {{11, 10}});
  Start(28);
  for (Id id : kAll) Give(id, 3);

  Press(Id::Undo);  // empty tray
  EXPECT_EQ(Tip(), "No items to undo.");
  EXPECT_EQ(Stock(Id::Undo), 3);

  // Six kinds and no pair: the magnet has nowhere to put three.
  ASSERT_TRUE(TapDistinct(6));
  Press(Id::Magnet);
  EXPECT_EQ(Tip(), "No Space To Use");
  EXPECT_EQ(Stock(Id::Magnet), 3);
  EXPECT_EQ(game.TrayKinds().size(), 6u);

  // The freeze is busy for 15 seconds: the second press does nothing.
  Press(Id::Freeze);
  game.Advance(5.0);
  Press(Id::Freeze);
  EXPECT_EQ(Stock(Id::Freeze), 2);
  game.Advance(10.5);
  Press(Id::Freeze);
  EXPECT_EQ(Stock(Id::Freeze), 1);

  // Boosters off (a decided level): nothing at all.
  game.Manager().CanUseSkill = false;
  Press(Id::Fan);
  EXPECT_EQ(Stock(Id::Fan), 3);
}

TEST_F(BoosterGame, UndoRefusesAMergingLastPick) {
  // Few kinds on wide layers: some kind has three in view.
  Start(2);
  AddLevel(12, 30, 3, {{11, 10}});
  Start(12);
  Give(Id::Undo, 1);
  std::map<int, std::vector<Emoji_Model_2*>> inView;
  for (Emoji_Model_2* o : game.Tappable()) inView[o->emojiID].push_back(o);
  const auto three = std::find_if(inView.begin(), inView.end(), [](const auto& k) { return k.second.size() >= 3; });
  ASSERT_NE(three, inView.end());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Tap(three->second[static_cast<std::size_t>(i)]));
  Press(Id::Undo);
  EXPECT_EQ(Tip(), "No items to undo.");
  EXPECT_EQ(Stock(Id::Undo), 1);
}

// An empty booster opens the shop on its own item, named as a player calls it.
TEST_F(BoosterGame, AnEmptyBoosterOpensTheShopOnItsItem) {
  Start(12);
  const std::vector<std::pair<Id, std::string>> cases = {{Id::Freeze, "Freeze"},
                                                         {Id::Fan, "Shuffle"},
                                                         {Id::Magnet, "Magnet"},
                                                         {Id::Undo, "Undo"},
                                                         {Id::Lightning, "Lightning"}};
  for (const auto& [id, title] : cases) {
    Give(id, 0);
    Press(id);
    ItemShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr) << title;
    EXPECT_EQ(shop->Titletxt->text, title);
    EXPECT_FALSE(game.TapsAllowed());
    shop->ClossBtn();
    game.Advance(0.5);
    EXPECT_TRUE(game.TapsAllowed());
  }
}

// A guide level's booster shows its free use on the badge, and the guide leaves three more.
TEST_F(BoosterGame, TheGuideGivesItsBoosterAndUsesOne) {
  Start(4, true);
  EXPECT_EQ(BadgeOf(Id::Magnet), "1");
  EXPECT_FALSE(game.TapsAllowed());
  const std::string before = game.ClockText();
  game.Advance(2.0);
  EXPECT_EQ(game.ClockText(), before);  // the clock waits for the guide

  game.Press(game.Hud().GuideObj->transform().Find("btn/icon")->gameObject().GetComponent<engine::ui::Button>());
  game.Frame();
  EXPECT_EQ(Stock(Id::Magnet), 3);
  EXPECT_EQ(BadgeOf(Id::Magnet), "3");
  EXPECT_EQ(game.Manager().CurLevelClickedObjNum, 3);  // the magnet took three, which merged
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_TRUE(game.Hud().CountdownRunning());
}

// A pause (its button or the back key) under the booster guide goes back to the guide: no taps,
// no clock, and the guide's button then starts the clock from the level's full time.
TEST_F(BoosterGame, APauseUnderTheGuideResumesIntoTheGuide) {
  Start(4, true);
  game.Advance(1.5);
  const std::string full = game.ClockText();
  auto escape = [this] {
    engine::Input::PressKey(engine::Input::Key::Escape);
    game.Frame();
    engine::Input::ReleaseKey(engine::Input::Key::Escape);
    game.Frame();
  };
  for (const bool backKey : {false, true}) {
    if (backKey)
      escape();
    else
      game.Press(game.Hud().PauseButton);
    ASSERT_TRUE(UIManager::Instance().IsActive(UIType::PAUSE)) << "back key: " << backKey;
    if (backKey)
      escape();
    else
      game.Press(UIManager::Instance().GetPanel<PausePanel>(UIType::PAUSE)->ResumeButton.get());
    game.Advance(3.0);
    EXPECT_FALSE(UIManager::Instance().IsActive(UIType::PAUSE));
    EXPECT_TRUE(game.Hud().GuideShown());
    EXPECT_FALSE(game.TapsAllowed()) << "back key: " << backKey;
    EXPECT_FALSE(game.Hud().CountdownRunning()) << "back key: " << backKey;
    EXPECT_EQ(game.ClockText(), full);
  }
  game.Press(game.Hud().GuideObj->transform().Find("btn/icon")->gameObject().GetComponent<engine::ui::Button>());
  game.Frame();
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_TRUE(game.Hud().CountdownRunning());
  EXPECT_EQ(game.ClockText(), full);
}

// At level 9 the guide teaches the freeze: its end is what starts the clock.
TEST_F(BoosterGame, TheLevelNineGuideStartsTheClockThroughTheFreeze) {
  Start(9, true);
  game.Advance(1.5);
  game.Press(game.Hud().GuideObj->transform().Find("btn/icon")->gameObject().GetComponent<engine::ui::Button>());
  game.Frame();
  EXPECT_EQ(Stock(Id::Freeze), 3);
  EXPECT_FALSE(game.Hud().CountdownRunning());
  game.Advance(15.1);
  EXPECT_TRUE(game.Hud().CountdownRunning());
}

}  // namespace

namespace {

// The developer keys fire the boosters as the buttons do, without spending any. A player's game
// has no such keys: only `kelvora --developer` adds them to the scene.
TEST_F(BoosterGame, TestKeysFireTheBoosters) {
  Start(28);
  EXPECT_EQ(game.Manager().Mode_2->GetComponentInChildren<SkillTestKeys>(true), nullptr);
  engine::GameObject::Create("SkillTestKeys", &game.Manager().Mode_2->transform())->AddComponent<SkillTestKeys>();
  auto key = [this](engine::Input::Key k) {
    engine::Input::PressKey(k);
    game.Frame();
    engine::Input::ReleaseKey(k);
    game.Frame();
  };
  using K = engine::Input::Key;
  key(K::F2);  // magnet: three of a kind, merged
  game.Advance(1.5);
  EXPECT_EQ(game.Manager().CurLevelClickedObjNum, 3);

  ASSERT_TRUE(TapDistinct(1));
  key(K::F4);  // undo
  game.Advance(0.5);
  EXPECT_TRUE(game.TrayKinds().empty());

  std::map<Emoji_Model_2*, KuangUnitAtt*> seats;
  for (Emoji_Model_2* o : game.InFrames()) seats[o] = o->kuangUnitAtt;
  key(K::F3);  // change
  int moved = 0;
  for (const auto& [o, unit] : seats) moved += o->kuangUnitAtt != unit;
  EXPECT_GT(moved, 0);

  key(K::F5);  // lightning, with its carrier
  EXPECT_EQ(game.Tray().LightningFlying(), 3u);
  EXPECT_NE(game.Tray().CitiePar, nullptr);
  game.Advance(2.0);
  EXPECT_EQ(game.Tray().LightningFlying(), 0u);

  key(K::F9);  // the frames built again: every object of the level back in place
  const int num = game.Controller().CurLevelRecord_Model_2()->Num;
  EXPECT_EQ(std::accumulate(game.Controller().SortCurNum.begin(), game.Controller().SortCurNum.end(), 0), num);
  EXPECT_EQ(static_cast<int>(game.InFrames().size()), num);
  for (Id id : kAll) EXPECT_EQ(Stock(id), 0);
}

}  // namespace
