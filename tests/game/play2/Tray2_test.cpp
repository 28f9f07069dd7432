// The Mode 2 tray as a player meets it: taps through the pointer, the tray's order, merges, a
// full tray, the win, and a level decided once.
#include "tests/game/play2/Play2Game.h"

namespace {

glm::vec3 SlotOf(const Store_Model_2& tray, int i) { return tray.storebox[static_cast<std::size_t>(i)]->position(); }

// Tray A B, tap A: A A B; the new A lands in slot 1 and B moves on to slot 2.
TEST_F(Play2Game, ANewObjectJoinsItsKind) {
  // A start with two tappable objects of one kind and one of another; replays shuffle the units.
  Emoji_Model_2* a1 = nullptr;
  Emoji_Model_2* b = nullptr;
  for (int replay = 0; replay < 10 && !b; ++replay) {
    Start(12);
    a1 = nullptr;
    for (Emoji_Model_2* o : game.Tappable())
      if (TappableOf(o->emojiID, o)) a1 = o;
    if (a1) b = TappableNotOf({a1->emojiID});
  }
  ASSERT_NE(b, nullptr) << "no start with a pair in view";
  ASSERT_TRUE(game.Tap(a1));
  game.Advance(0.5);
  ASSERT_TRUE(game.Tap(b));
  game.Advance(0.5);
  Emoji_Model_2* a2 = TappableOf(a1->emojiID);
  ASSERT_NE(a2, nullptr);
  ASSERT_TRUE(game.Tap(a2));
  EXPECT_EQ(game.TrayKinds(), (std::vector<int>{a1->emojiID, a1->emojiID, b->emojiID}));
  game.Advance(0.5);
  const Store_Model_2& tray = game.Tray();
  EXPECT_LT(glm::distance(a1->transform().position(), SlotOf(tray, 0)), 1e-3f);
  EXPECT_LT(glm::distance(a2->transform().position(), SlotOf(tray, 1)), 1e-3f);
  EXPECT_LT(glm::distance(b->transform().position(), SlotOf(tray, 2)), 1e-3f);
  EXPECT_EQ(b->BoxIndex, 2);
}

// Tray A A (B), tap A: the three merge at once in the tray's lists, the progress counter rises
// by 3, and about 0.6 s later the three are back in the pool.
TEST_F(Play2Game, ThreeOfAKindMerge) {
  Start(2);
  std::map<int, int> held;
  Emoji_Model_2* third = nullptr;
  ASSERT_TRUE(PlayUntil([&] {
    held.clear();
    for (int k : game.TrayKinds()) ++held[k];
    for (const auto& [kind, n] : held)
      if (n == 2 && (third = TappableOf(kind))) return true;
    return false;
  }));
  const int kind = third->emojiID;
  std::vector<Emoji_Model_2*> triple;
  for (Emoji_Model_2* o : game.Tray().EemojiList)
    if (o->emojiID == kind) triple.push_back(o);
  triple.push_back(third);
  const int before = game.Manager().CurLevelClickedObjNum;

  ASSERT_TRUE(game.Tap(third));
  const std::vector<int> tray = game.TrayKinds();
  EXPECT_EQ(std::count(tray.begin(), tray.end(), kind), 0);
  EXPECT_EQ(game.Manager().CurLevelClickedObjNum, before + 3);
  EXPECT_EQ(game.ProgressText(), fmt::format("{}/{}", before + 3, 12));
  for (Emoji_Model_2* o : triple) EXPECT_TRUE(o->IsDestory);
  EXPECT_EQ(game.Tray().MergesRunning(), 3u);
  game.Advance(0.7);
  EXPECT_EQ(game.Tray().MergesRunning(), 0u);
  for (Emoji_Model_2* o : triple) EXPECT_FALSE(o->gameObject().activeSelf());
}

// A pick that leaves C objects without a merge fills the tray: taps and boosters stop, the clock
// stops with its seconds kept for the revive, and the level is not ended by the tray itself.
// C is 7, or 8 with the pre-level extra slot.
TEST_F(Play2Game, AFullTrayStopsPlayAndKeepsTheClock) {
  Start(2);
  // Wide layers of many kinds: many different objects in view at once.
  AddLevel(300, 36, 12, {{11, 1}, {10, 1}});
  for (const int extra : {0, 1}) {
    SCOPED_TRACE(fmt::format("extra slot {}", extra));
    game.Manager().model_2_ReadyStartProGame.ReadyGird8Num = extra;
    Start(300);
    const int capacity = 7 + extra;
    while (static_cast<int>(game.TrayKinds().size()) < capacity) {
      // A new kind, else a second of a kind held once: never a merge.
      const std::vector<int> tray = game.TrayKinds();
      Emoji_Model_2* o = TappableNotOf(tray);
      for (int kind : tray)
        if (!o && std::count(tray.begin(), tray.end(), kind) == 1) o = TappableOf(kind);
      ASSERT_NE(o, nullptr) << "no new kind in view with " << game.TrayKinds().size() << " in the tray, "
                            << game.Tappable().size() << " tappable, layers "
                            << ::testing::PrintToString(game.Manager().createEmoji->layers) << " kinds "
                            << ::testing::PrintToString(game.Controller().idList);
      EXPECT_TRUE(game.TapsAllowed()) << game.TrayKinds().size() << " in the tray";
      ASSERT_TRUE(game.Tap(o));
      game.Advance(0.3);
    }
    ASSERT_EQ(static_cast<int>(game.TrayKinds().size()), capacity);
    GameManager& gm = game.Manager();
    EXPECT_TRUE(gm.LevelDecided());
    EXPECT_FALSE(gm.CanClickGameEmoji);
    EXPECT_FALSE(gm.CanUseSkill);
    EXPECT_FALSE(game.Hud().CountdownRunning());
    EXPECT_EQ(game.Hud().PauseTime(), game.Hud().Seconds());
    const std::string clock = game.ClockText();

    // Taps do nothing now, the clock stays, and only the revive offer (or its refusal) may end it.
    const std::vector<Emoji_Model_2*> left = game.Tappable();
    ASSERT_FALSE(left.empty());
    EXPECT_FALSE(game.Tap(left.front()));
    game.Advance(10.0);
    EXPECT_EQ(game.ClockText(), clock);
    EXPECT_EQ(static_cast<int>(game.TrayKinds().size()), capacity);
    EXPECT_TRUE(probe->overGame.empty());
    game.Manager().model_2_ReadyStartProGame.ReadyGird8Num = 0;
  }
}

// The pick of the level's last object wins: taps stop and the clock stops at once, OverGame 1
// follows 2.5 s later and only once; a later decision changes nothing, and nothing the tray had
// pending runs after the end.
TEST_F(Play2Game, TheLastPickWinsOnce) {
  Start(2);
  ASSERT_TRUE(PlayUntil([&] { return game.Manager().LevelDecided(); }));
  ASSERT_TRUE(game.Controller().allZeros) << "the level was lost; tray holds " << game.TrayKinds().size();
  EXPECT_FALSE(game.TapsAllowed());
  EXPECT_FALSE(game.Hud().CountdownRunning());
  const std::string clock = game.ClockText();

  // PlayUntil let 0.3 s pass after the last pick.
  game.Advance(2.0);
  EXPECT_TRUE(probe->overGame.empty());
  EXPECT_EQ(game.ClockText(), clock);  // stopped at the decision
  game.Advance(0.3);
  EXPECT_EQ(probe->overGame, (std::vector<int>{1}));

  // The clock running out afterwards is not a second decision.
  game.Hud().InitializeTimer(0);
  game.Advance(2.0);
  EXPECT_EQ(probe->overGame, (std::vector<int>{1}));
  EXPECT_EQ(game.ClockText(), "00:00");  // shown, but nothing follows
  EXPECT_EQ(game.Tray().MergesRunning(), 0u);
  EXPECT_EQ(game.Tray().EffectsFlying(), 0u);
  EXPECT_TRUE(game.TrayKinds().empty());
}

// A booster item picked in Mode 2 fires Mode 2's booster (2001 the clock, 2002 the lightning),
// never the Mode 1 events whose handlers drive the other HUD's clock.
TEST_F(Play2Game, ABoosterItemFiresTheMode2Booster) {
  for (const auto& [kind, clock, light] : std::vector<std::tuple<int, int, int>>{{2001, 1, 0}, {2002, 0, 1}}) {
    Start(12);
    Emoji_Model_2* o = game.Tappable().front();
    const int ownKind = o->emojiID;
    o->emojiID = kind;
    o->IsProSkillItem = true;
    ASSERT_TRUE(game.Tap(o));
    EXPECT_EQ(probe->clock2, clock) << kind;
    EXPECT_EQ(probe->light2, light) << kind;
    EXPECT_EQ(probe->clock1 + probe->light1, 0) << kind;
    EXPECT_FALSE(game.Manager().gameSceneUI->CountdownRunning());
    // The instance goes back to its kind's pool.
    o->IsProSkillItem = false;
    o->emojiID = ownKind;
    probe->clock2 = probe->light2 = 0;
  }
}

}  // namespace
