#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/data/JsonList.h"
#include "game/data/JsonRecordReader.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameSceneUI.h"
#include "headless/GameHarness.h"

// Hears what the game posts on the bus: level ends and boosters fired.
class BusProbe : public engine::Component {
 public:
  std::vector<int> overGame;
  int clock2 = 0, light2 = 0, clock1 = 0, light1 = 0;

 protected:
  void Awake() override {
    EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                   [this](engine::Component*, int r) { overGame.push_back(r); });
    EventManager<Skill_Model_2>::AddListener(Skill_Model_2::Skill_Clock_Model_2, this,
                                             [this](engine::Component*) { ++clock2; });
    EventManager<Skill_Model_2, int>::AddListener(Skill_Model_2::Skill_Light_Model_2, this,
                                                  [this](engine::Component*, int) { ++light2; });
    EventManager<Skill>::AddListener(Skill::Skill_Clock, this, [this](engine::Component*) { ++clock1; });
    EventManager<Skill>::AddListener(Skill::Skill_Light, this, [this](engine::Component*) { ++light1; });
  }
};

// The game, booted headless by the harness, as a player meets it.
class Play2Game : public ::testing::Test {
 protected:
  // Starts `level` (guide marked as done unless `guide`) and lets its first frame run.
  void Start(int level, bool guide = false) {
    ASSERT_TRUE(game.StartLevel(level, !guide)) << "level " << level;
    if (!probe) probe = engine::GameObject::Create("BusProbe")->AddComponent<BusProbe>();
    probe->overGame.clear();
    game.Frame();
  }

  // A tappable object of `kind` (other than `except`), or null.
  Emoji_Model_2* TappableOf(int kind, const Emoji_Model_2* except = nullptr) const {
    for (Emoji_Model_2* o : game.Tappable())
      if (o->emojiID == kind && o != except) return o;
    return nullptr;
  }
  // A tappable object of none of `kinds`, or null.
  Emoji_Model_2* TappableNotOf(const std::vector<int>& kinds) const {
    for (Emoji_Model_2* o : game.Tappable())
      if (std::find(kinds.begin(), kinds.end(), o->emojiID) == kinds.end()) return o;
    return nullptr;
  }
  // The pick a sensible player makes: a kind the tray holds, most first; else any object.
  Emoji_Model_2* BestPick() const { return game.BestPick(); }
  // Taps objects (and lets 0.3 s pass after each) until `done` holds or nothing is tappable.
  template <class Done>
  bool PlayUntil(Done done, int maxTaps = 400) {
    for (int i = 0; i < maxTaps && !done(); ++i) {
      Emoji_Model_2* o = BestPick();
      if (!o) {
        game.Advance(0.3);
        if (!(o = BestPick())) return done();
      }
      game.Tap(o);
      game.Advance(0.3);
    }
    return done();
  }

  // A designed level written for the test into the running game's tables (the game must have
  // booted): weights as (layer kind, weight).
  Model2_LevelData& AddLevel(int level, int num, int classNum, const std::vector<std::pair<int, int>>& weights) {
    Model2_LevelData& record = game.AddModel2Level(level, num, classNum, 300);
    for (const auto& [kind, weight] : weights) LayerWeightRef(record, kind) = weight;
    return record;
  }

  static int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }
  std::vector<int> Layers() const {
    std::vector<int> out;
    for (const KuangAtt* f : game.Controller().kuangAtts) out.push_back(f->CurLayer);
    return out;
  }

  GameHarness game;
  engine::WeakRef<BusProbe> probe;  // a restart of the game takes it with the scene
};
