// The boosters' effects in a running stacked-frame level.
#include "game/play2/CreateEmoji.h"
#include "tests/game/play2/BoosterGame.h"

namespace {

TEST_F(BoosterGame, TheFreezeStopsTheClockForFifteenSecondsWithItsBar) {
  Start(12);
  Give(Id::Freeze, 1);
  game.Advance(2.0);
  const std::string frozen = game.ClockText();
  Press(Id::Freeze);
  engine::ui::Image* bar = game.Hud().Model_2_TimePro;
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
  game.Advance(1.01);
  EXPECT_NEAR(bar->fillAmount, 14.0f / 15.0f, 1e-4);
  game.Advance(9.0);
  EXPECT_NEAR(bar->fillAmount, 5.0f / 15.0f, 1e-4);
  EXPECT_EQ(game.ClockText(), frozen);
  game.Advance(5.0);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
  EXPECT_TRUE(game.Hud().CountdownRunning());
  game.Advance(1.05);
  EXPECT_NE(game.ClockText(), frozen);
}

// A pause and its resume in the middle of a freeze leave the clock to the freeze's end.
TEST_F(BoosterGame, ResumingFromPauseDuringAFreezeKeepsTheClockFrozen) {
  Start(12);
  Give(Id::Freeze, 1);
  game.Advance(1.0);
  const std::string frozen = game.ClockText();
  Press(Id::Freeze);
  game.Advance(3.0);
  game.Press(game.Hud().PauseButton);
  game.Advance(2.0);
  game.Press(UIManager::Instance().GetPanel<PausePanel>(UIType::PAUSE)->ResumeButton.get());
  game.Advance(3.0);
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_FALSE(game.Hud().CountdownRunning());
  EXPECT_EQ(game.ClockText(), frozen);
  game.Advance(8.5);
  EXPECT_TRUE(game.Hud().CountdownRunning());
  EXPECT_NE(game.ClockText(), frozen);
}

// +10 counted up over one second; the countdown waits that second and goes on 10 higher.
TEST_F(BoosterGame, TheClockCountsUpByTenInOneSecond) {
  Start(12);
  GameSceneUI& hud = game.Hud();
  hud.InitializeTimer(60);
  Post(Skill_Model_2::Skill_Clock_Model_2);
  EXPECT_EQ(hud.Seconds(), 70);
  EXPECT_FALSE(hud.CountdownRunning());
  game.Advance(0.5);
  EXPECT_EQ(game.ClockText(), "01:05");
  game.Advance(0.55);
  EXPECT_EQ(game.ClockText(), "01:10");
  EXPECT_TRUE(hud.CountdownRunning());
  game.Advance(1.0);
  EXPECT_EQ(game.ClockText(), "01:09");
}

// Five in the tray: the magnet completes the first tray kind from the lowest frames.
TEST_F(BoosterGame, TheMagnetCompletesTheFirstTrayKindFromTheLowestFrames) {
  Start(28);
  ASSERT_TRUE(TapDistinct(5));
  const int first = game.TrayKinds().front();
  std::vector<int> layers;
  for (Emoji_Model_2* o : game.Controller().NumEmojiDic_Model_2.at(first))
    if (o->IsCanClick) layers.push_back(o->FrameLayer());
  std::sort(layers.begin(), layers.end());
  ASSERT_GE(layers.size(), 2u);
  const int left = RemainingOf(first);
  Give(Id::Magnet, 1);
  std::vector<Emoji_Model_2*> before = game.InFrames();
  Press(Id::Magnet);
  std::vector<int> takenLayers;
  for (Emoji_Model_2* o : before)
    if (!o->IsCanClick) {
      EXPECT_EQ(o->emojiID, first);
      takenLayers.push_back(o->FrameLayer());
    }
  std::sort(takenLayers.begin(), takenLayers.end());
  EXPECT_EQ(takenLayers, std::vector<int>(layers.begin(), layers.begin() + 2));
  EXPECT_EQ(RemainingOf(first), left - 2);
  game.Advance(1.5);
  const std::vector<int> tray = game.TrayKinds();
  EXPECT_EQ(tray.size(), 4u);  // the three merged
  EXPECT_EQ(std::count(tray.begin(), tray.end(), first), 0);
}

// Six in the tray with a pair: exactly one more of the pair's kind, which merges.
TEST_F(BoosterGame, TheMagnetCompletesThePairOfAFullishTray) {
  Start(28);
  const int pair = TapPair();
  ASSERT_NE(pair, 0);
  ASSERT_TRUE(TapDistinct(4));
  ASSERT_EQ(game.TrayKinds().size(), 6u);
  const int left = RemainingOf(pair);
  Give(Id::Magnet, 1);
  Press(Id::Magnet);
  EXPECT_EQ(Stock(Id::Magnet), 0);
  EXPECT_EQ(RemainingOf(pair), left - 1);
  game.Advance(1.5);
  const std::vector<int> tray = game.TrayKinds();
  EXPECT_EQ(tray.size(), 4u);
  EXPECT_EQ(std::count(tray.begin(), tray.end(), pair), 0);
}

TEST_F(BoosterGame, TheMagnetOnAnEmptyTrayTakesThreeOfTheFirstKindAndMerges) {
  Start(12);
  const int cleared = game.Manager().CurLevelClickedObjNum;
  Post(Skill_Model_2::Skill_Citie_Model_2);
  game.Advance(1.5);
  EXPECT_TRUE(game.TrayKinds().empty());
  EXPECT_EQ(game.Manager().CurLevelClickedObjNum, cleared + 3);
}

// Undo of the pick that emptied a frame: the object is back in its unit, the frames stand where
// they stood, and its kind counts one more.
TEST_F(BoosterGame, UndoOfAFrameEmptyingPickLiftsTheFramesBack) {
  Start(12);
  // The frame closest to empty whose objects can all be tapped now.
  KuangAtt* frame = nullptr;
  std::vector<Emoji_Model_2*> its;
  for (KuangAtt* f : game.Controller().kuangAtts) {
    std::vector<Emoji_Model_2*> objects;
    for (Emoji_Model_2* o : game.Tappable())
      if (o->kuangAtt == f) objects.push_back(o);
    if (f->CurRemainUnitNum > 0 && static_cast<int>(objects.size()) == f->CurRemainUnitNum &&
        (!frame || objects.size() < its.size()))
      frame = f, its = objects;
  }
  ASSERT_NE(frame, nullptr);
  ASSERT_LE(its.size(), 6u);
  for (std::size_t i = 0; i + 1 < its.size(); ++i) ASSERT_TRUE(game.Tap(its[i]));
  game.Advance(0.5);
  const std::vector<int> standing = Layers();
  Emoji_Model_2* last = its.back();
  ASSERT_TRUE(game.Tap(last));
  game.Advance(0.5);
  EXPECT_FALSE(frame->gameObject().activeSelf());
  const int left = RemainingOf(last->emojiID);

  Post(Skill_Model_2::Skill_Back_Model_2);
  game.Advance(0.5);
  EXPECT_TRUE(frame->gameObject().activeSelf());
  EXPECT_EQ(Layers(), standing);
  EXPECT_EQ(RemainingOf(last->emojiID), left + 1);
  EXPECT_TRUE(last->IsCanClick);
  EXPECT_EQ(last->transform().parent(), last->kuangUnitAtt->Kuang_Unit_Transform);
}

// Mend: an object undone while it still flies to the tray stays in its unit; no flight or lay-out
// carries it back.
TEST_F(BoosterGame, UndoDuringTheFlightStopsTheFlight) {
  Start(12);
  Emoji_Model_2* o = TappableNotOf({});
  ASSERT_NE(o, nullptr);
  // Its seat on the board, which refits to the frames in view meanwhile.
  const engine::Transform& board = *game.Manager().createEmoji->Model_2_CreatePlace;
  const glm::vec3 home = board.InverseTransformPoint(o->transform().position());
  ASSERT_TRUE(game.Tap(o));  // two frames: the flight has only begun
  ASSERT_TRUE(o->IsMoveTween.IsActive());
  Post(Skill_Model_2::Skill_Back_Model_2);
  EXPECT_FALSE(o->IsMoveTween.IsActive());
  game.Advance(1.0);
  EXPECT_TRUE(game.TrayKinds().empty());
  EXPECT_TRUE(o->IsCanClick);
  EXPECT_LT(glm::distance(board.InverseTransformPoint(o->transform().position()), home), 0.01f);
  // And it can be picked again like any other.
  EXPECT_TRUE(game.Tap(o));
}

// The lightning on an empty tray: three of one kind leave for the marks and vanish, the tray is
// untouched, and taking the level's last three wins it.
TEST_F(BoosterGame, LightningOnAnEmptyTrayCanWinTheLevel) {
  Start(2);
  GamePlayController& c = game.Controller();
  for (int strike = 0; strike < 3; ++strike) {
    const int left = Sum(c.SortCurNum);
    PostLight(0);
    EXPECT_EQ(Sum(c.SortCurNum), left - 3);
    EXPECT_TRUE(game.TrayKinds().empty());
    game.Advance(2.0);
  }
  ASSERT_EQ(Sum(c.SortCurNum), 3);
  EXPECT_TRUE(probe->overGame.empty());
  PostLight(0);
  EXPECT_EQ(Sum(c.SortCurNum), 0);
  EXPECT_EQ(game.Tray().LightningFlying(), 3u);
  ASSERT_NE(game.Tray().CitiePar, nullptr);
  game.Advance(2.0);
  // Mend: the flights end before the carrier goes, and everything is back in the pool.
  EXPECT_EQ(game.Tray().LightningFlying(), 0u);
  EXPECT_EQ(game.Tray().CitiePar, nullptr);
  EXPECT_TRUE(game.InFrames().empty());
  game.Advance(1.0);
  EXPECT_EQ(probe->overGame, (std::vector<int>{1}));
}

// Mend: a pre-level lightning of two rides one carrier; no flight is lost with it, and the
// carrier and the six objects go back to the pool.
TEST_F(BoosterGame, PreLevelLightningsAllFinishAndTheCarrierGoesBack) {
  Start(12);
  game.Manager().model_2_ReadyStartProGame.ReadyLightNum = 2;
  Start(13);
  EXPECT_EQ(game.ProgressText().substr(0, 2), "6/");
  EXPECT_EQ(game.Tray().LightningFlying(), 6u);
  engine::Transform* carrier = game.Tray().CitiePar;
  ASSERT_NE(carrier, nullptr);
  game.Advance(2.0);
  EXPECT_EQ(game.Tray().LightningFlying(), 0u);
  EXPECT_EQ(game.Tray().CitiePar, nullptr);
  EXPECT_FALSE(carrier->gameObject().activeSelf());
  EXPECT_EQ(carrier->childCount(), 1);  // only its own picture: no rider went down with it
  // A lightning from the button later makes its own carrier and completes too.
  PostLight(0);
  EXPECT_NE(game.Tray().CitiePar, nullptr);
  game.Advance(2.0);
  EXPECT_EQ(game.Tray().LightningFlying(), 0u);
  EXPECT_EQ(game.Tray().CitiePar, nullptr);
}

// The change: every object in a frame moves to a unit of its own size; gold stays gold and frames
// keep their counts.
TEST_F(BoosterGame, TheChangeKeepsUnitSizesGoldCoatsAndFrameCounts) {
  Start(12);
  std::map<Emoji_Model_2*, std::pair<KuangUnitAtt*, bool>> was;
  std::map<KuangAtt*, int> counts;
  for (Emoji_Model_2* o : game.InFrames()) was[o] = {o->kuangUnitAtt, o->IsCollectItem};
  for (KuangAtt* f : game.Controller().kuangAtts) counts[f] = f->CurRemainUnitNum;
  ASSERT_GT(was.size(), 6u);
  Give(Id::Fan, 1);
  Press(Id::Fan);
  EXPECT_EQ(Stock(Id::Fan), 0);
  int moved = 0;
  std::set<KuangUnitAtt*> seats;
  for (const auto& [o, before] : was) {
    EXPECT_EQ(o->kuangUnitAtt->unit, before.first->unit);
    EXPECT_EQ(o->IsCollectItem, before.second);
    EXPECT_EQ(o->transform().parent(), o->kuangUnitAtt->Kuang_Unit_Transform);
    EXPECT_EQ(o->kuangAtt, o->kuangUnitAtt->kuangAtt);
    EXPECT_TRUE(seats.insert(o->kuangUnitAtt).second) << "two objects in one unit";
    moved += o->kuangUnitAtt != before.first;
  }
  EXPECT_GT(moved, 0);
  for (KuangAtt* f : game.Controller().kuangAtts) EXPECT_EQ(f->CurRemainUnitNum, counts[f]);
}

// Mend: the clock's pending restart and the freeze's end leave a paused or guided level alone.
TEST_F(BoosterGame, TimedRestartsWaitWhileTheLevelIsPaused) {
  Start(12);
  GameSceneUI& hud = game.Hud();
  Post(Skill_Model_2::Skill_Clock_Model_2);
  hud.PausePanel();
  game.Advance(2.0);
  EXPECT_FALSE(hud.CountdownRunning());
  UIManager::Instance().HidePanel(UIType::PAUSE, false);
  hud.InitializeTimer(hud.PauseTime());  // the pause's resume

  Post(Skill_Model_2::Skill_Cold_Model_2);
  hud.PausePanel();
  game.Advance(16.0);
  EXPECT_FALSE(hud.CountdownRunning());

  // Nor under the booster guide, whose button starts the clock.
  Start(7, true);
  Post(Skill_Model_2::Skill_Clock_Model_2);
  game.Advance(2.0);
  EXPECT_FALSE(game.Hud().CountdownRunning());
}

// Mend: with nothing left to take, the magnet and the lightning are refused and spend nothing.
TEST_F(BoosterGame, BoostersWithNothingToTakeSpendNothing) {
  Start(12);
  GamePlayController& c = game.Controller();
  for (int strike = 0; strike < 20 && Sum(c.SortCurNum) > 0; ++strike) {
    PostLight(0);
    game.Advance(0.1);
  }
  ASSERT_EQ(Sum(c.SortCurNum), 0);
  // The level is won; the bar is opened again to see the refusal itself.
  game.Manager().CanUseSkill = true;
  Give(Id::Magnet, 2);
  Give(Id::Lightning, 2);
  Press(Id::Magnet);
  Press(Id::Lightning);
  EXPECT_EQ(Stock(Id::Magnet), 2);
  EXPECT_EQ(Stock(Id::Lightning), 2);
}

}  // namespace
