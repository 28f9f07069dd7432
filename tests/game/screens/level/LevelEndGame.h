#pragma once
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsPanel.h"
#include "game/ads/OurAdsManager.h"
#include "game/ads/ServiceRoot.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/SDKManager.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/data/JsonRecordReader.h"
#include "game/data/SaveData.h"
#include "game/net/AppConfig.h"
#include "game/net/DeviceClock.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameOverPanel.h"
#include "game/screens/level/GameSceneUI.h"
#include "headless/GameHarness.h"

// The game booted headless, played to a level's end the way a player gets there.
class LevelEndGame : public ::testing::Test {
 protected:
  // No time server (the device clock answers at once) and no ad network fill: the house ads
  // stand in for every video and interstitial.
  // `dt`: the stepped clock's frame (long waits run on longer frames).
  explicit LevelEndGame(float dt = 1.0f / 60.0f) : game(Options(dt)) {
    AppConfig c = AppConfig::Get();
    c.timeUrl.clear();
    for (AdNetworkConfig* n : {&c.primary, &c.secondary}) {
      n->fillRate = 0.0;
      n->consentRequired = false;
    }
    AppConfig::Set(c);
  }
  // Boots the game (stored settings as they are) on level 2: level 1 would open the first-level
  // tutorial over the board. The service root comes with it, as in the game.
  void Boot() {
    ASSERT_TRUE(game.StartLevel(2));
    ASSERT_NE(StartServices(), nullptr);
    game.Advance(0.5);
    booted_ = true;
  }

  // Starts `level` as a designed level of `levelTime` seconds with `num` objects of `kinds`
  // kinds (plus a gold kind on later levels). Six objects never fill the tray; 18 of six kinds do.
  void Start(int level, int levelTime = 300, int num = 6, int kinds = 1) {
    if (!booted_) Boot();
    CloseHouseAd();
    EasyLevel(level, levelTime, num, kinds);
    ASSERT_TRUE(game.StartLevel(level));
    probe()->results.clear();
    game.Advance(0.5);
  }

  void EasyLevel(int level, int levelTime, int num, int kinds) {
    LayerWeightRef(game.AddModel2Level(level, num, kinds, levelTime), 5) = 1;
  }

  OverGameProbe* probe() {
    if (!probe_) probe_ = engine::GameObject::Create("OverGameProbe")->AddComponent<OverGameProbe>();
    return probe_.get();
  }

  // The pick a sensible player makes: a kind the tray holds, most first.
  Emoji_Model_2* BestPick() const { return game.BestPick(); }
  int TargetsLeft() const {
    const auto& left = game.Controller().SortCurNum;
    return std::accumulate(left.begin(), left.end(), 0);
  }

  // Plays until one target is left, sets the clock to `secondsLeft`, takes the last one and
  // waits for the level-end panel. False when the level could not be won so.
  bool WinWith(int secondsLeft) {
    for (int i = 0; i < 200 && TargetsLeft() > 1; ++i) {
      Emoji_Model_2* o = BestPick();
      if (!o) {
        game.Advance(0.3);
        continue;
      }
      game.Tap(o);
      game.Advance(0.3);
    }
    if (TargetsLeft() != 1) return false;
    game.Hud().InitializeTimer(secondsLeft);
    for (int i = 0; i < 20 && TargetsLeft() == 1; ++i) {
      if (Emoji_Model_2* o = BestPick())
        game.Tap(o);
      else
        game.Advance(0.2);
    }
    game.Advance(Store_Model_2::kWinDelay + 0.5);
    CloseHouseAd();  // from level 5 on an interstitial covers the panel
    return Panel() && Ui().IsActive(UIType::GAMEOVER) && Panel()->WinUI->activeSelf();
  }

  // Fills the tray with kinds it does not hold yet until it is full.
  bool FillTray() {
    for (int i = 0; i < 40 && static_cast<int>(game.Tray().EemojiList.size()) < game.Tray().Capacity(); ++i) {
      const std::vector<int> held = game.TrayKinds();
      Emoji_Model_2* pick = nullptr;
      for (Emoji_Model_2* o : game.Tappable())
        if (std::find(held.begin(), held.end(), o->emojiID) == held.end() ||
            std::count(held.begin(), held.end(), o->emojiID) == 1)
          if (!pick ||
              std::count(held.begin(), held.end(), pick->emojiID) > std::count(held.begin(), held.end(), o->emojiID))
            pick = o;
      if (!pick) return false;
      game.Tap(pick);
      game.Advance(0.3);
    }
    return static_cast<int>(game.Tray().EemojiList.size()) >= game.Tray().Capacity();
  }

  // Watches the house video that stands in for every ad network here, to its end.
  void WatchVideo() {
    game.Advance(15.5);
    AdsPanel* house = OurAdsManager::Instance().adsPanel.get();
    ASSERT_NE(house, nullptr);
    house->Close();
    game.Advance(0.5);
  }

  // Closes a house ad that is showing (an interstitial covers the board).
  void CloseHouseAd() {
    if (!OurAdsManager::Exists()) return;
    AdsPanel* house = OurAdsManager::Instance().adsPanel.get();
    if (house && house->gameObject().activeSelf()) house->Close();
    game.Advance(0.2);
  }

  // The player state as the next launch loads it.
  SaveData Relaunched(std::uint64_t seed = 11) {
    game.Restart(seed);
    booted_ = false;
    probe_ = {};
    DataManager::LoadGameDataFromJson();
    return SaveData::Instance();
  }

  static GameHarness::Options Options(float dt) {
    GameHarness::Options o;
    o.dt = dt;
    return o;
  }

  UIManager& Ui() const { return UIManager::Instance(); }
  GameOverPanel* Panel() const { return Ui().GetPanel<GameOverPanel>(UIType::GAMEOVER); }
  SaveData& Save() const { return SaveData::Instance(); }

  GameHarness game;

 private:
  bool booted_ = false;
  engine::WeakRef<OverGameProbe> probe_;
};
