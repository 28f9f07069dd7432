#pragma once
#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/data/SaveData.h"
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/Store.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/ItemSkill.h"
#include "headless/GameHarness.h"

// Hears the level ends the game posts.
class HeapProbe : public engine::Component {
 public:
  std::vector<int> overGame;

 protected:
  void Awake() override {
    EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                   [this](engine::Component*, int r) { overGame.push_back(r); });
  }
};

// The heap mode, booted headless by the harness, as a player meets it.
class HeapGame : public ::testing::Test {
 protected:
  // Starts heap level `level` (guide marked done unless `guide`).
  void Start(int level, bool guide = false) {
    ASSERT_TRUE(game.StartHeapLevel(level, !guide)) << "level " << level;
    if (!probe) probe = engine::GameObject::Create("HeapProbe")->AddComponent<HeapProbe>();
    probe->overGame.clear();
    game.Frame();
  }
  // Starts the level and waits for the drop to end and the level to open.
  void StartAndDrop(int level, bool guide = false) {
    Start(level, guide);
    for (int i = 0; i < 600 && Spawner().Dropping(); ++i) game.Frame();
    game.Advance(0.5);
  }
  CreateEmoji_Model_1& Spawner() const { return *game.Manager().createEmoji_Model_1; }
  GamePlayController& Controller() const { return game.Controller(); }

  // A tappable heap object of `kind` (other than `except`), or null.
  Emoji* TappableOf(int kind, const Emoji* except = nullptr) const {
    for (Emoji* o : game.HeapTappable())
      if (o->emojiID == kind && o != except) return o;
    return nullptr;
  }
  Emoji* TappableNotOf(const std::vector<int>& kinds) const {
    for (Emoji* o : game.HeapTappable())
      if (std::find(kinds.begin(), kinds.end(), o->emojiID) == kinds.end()) return o;
    return nullptr;
  }
  // Taps the bot's pick (0.3 s after each) until `done` holds or nothing is tappable.
  template <class Done>
  bool PlayUntil(Done done, int maxTaps = 400) {
    for (int i = 0; i < maxTaps && !done(); ++i) {
      Emoji* o = game.BestHeapPick();
      if (!o) {
        game.Advance(1.5);  // past a decision's delay
        if (!(o = game.BestHeapPick())) return done();
      }
      game.Tap(o);
      game.Advance(0.3);
    }
    return done();
  }
  bool Ended() const { return probe && !probe->overGame.empty(); }
  // Taps `n` objects of kinds not yet in the tray (none merge). False when it cannot.
  bool TapDistinct(int n) {
    for (int i = 0; i < n; ++i) {
      Emoji* o = TappableNotOf(game.HeapTrayKinds());
      if (!o || !game.Tap(o)) return false;
      game.Advance(0.3);
    }
    return true;
  }

  // The booster bar of the heap HUD, pressed as the player presses it.
  ItemSkill& Button(ItemID id) const {
    for (ItemSkill* s : game.HeapHud().gameObject().GetComponentsInChildren<ItemSkill>(true))
      if (s->itemID == id) return *s;
    throw std::logic_error("no booster button");
  }
  static int& Stock(ItemID id) { return SaveData::Instance().Skill_ID_Num[static_cast<std::size_t>(id)]; }
  void Give(ItemID id, int n) {
    Stock(id) = n;
    EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, nullptr);
  }
  void Press(ItemID id) {
    game.Press(Button(id).transform().Find("btn")->gameObject().GetComponent<engine::ui::Button>());
    game.Frame();
  }
  int Left(int kind) const {
    const GamePlayController& c = Controller();
    for (std::size_t j = 0; j < c.SortidList.size(); ++j)
      if (c.SortidList[j] == kind) return c.SortCurNum[j];
    for (std::size_t j = 0; j < c.OtheridList.size(); ++j)
      if (c.OtheridList[j] == kind) return c.OtherCurNum[j];
    return -1;
  }

  GameHarness game;
  engine::WeakRef<HeapProbe> probe;
};
