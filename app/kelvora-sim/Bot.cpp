/*
 * Plays whole levels through the game harness and throws InvariantBroken when the game's own books
 * disagree. A level is started and checked, then tapped, by score or at random, until the game
 * declares it decided; after each tap that picks something, the tray and the remaining counts are
 * checked again. At the end the level-end events gathered by a probe are compared with the
 * outcome. The level's clock, which limits a stuck run and is reported at the end, is kept by
 * hand: waits and taps each add their frames to it.
 */
#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/KuangUnitAtt.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameSceneUI.h"
#include "headless/GameHarness.h"

namespace {

// Guard against a level that neither ends nor lets the bot act: its clock plus this margin.
constexpr double kStallMargin = 30.0;
// Past the moment a decision's follow-up is due.
constexpr double kSettleMargin = 0.2;

int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

}  // namespace

Bot::Bot(GameHarness& game, const SimOptions& options, std::uint64_t seed)
    : game_(game), options_(options), random_(seed) {}

void Bot::Wait(double seconds) {
  game_.Advance(seconds);
  // Counts whole frames, at least one. At 60 frames a second a wait of 0.25 s adds 15 frames, and
  // one of 0.001 s still adds a full frame.
  levelSeconds_ += static_cast<double>(std::max(1L, std::lround(seconds / game_.dt()))) * game_.dt();
}

// Scores each tappable object and returns the best, or null when there is none, which Play answers
// by waiting. A kind held twice with one in view scores 2010 and beats a new kind with three in
// view at 30.
Emoji_Model_2* Bot::Choose() const {
  const std::vector<Emoji_Model_2*> tappable = game_.Tappable();
  if (tappable.empty()) return nullptr;
  std::map<int, int> inTray, inView;
  for (int kind : game_.TrayKinds()) ++inTray[kind];
  for (const Emoji_Model_2* o : tappable) ++inView[o->emojiID];
  // Free places in the tray; a low number makes starting a new kind costly below.
  const int room = game_.Tray().Capacity() - static_cast<int>(game_.TrayKinds().size());
  Emoji_Model_2* best = nullptr;
  int bestScore = std::numeric_limits<int>::min();
  for (Emoji_Model_2* o : tappable) {
    const int held = inTray.count(o->emojiID) ? inTray.at(o->emojiID) : 0;
    // A kind the tray holds comes first (two before one); a new kind that cannot be completed
    // from what is in view waits unless nothing else is left.
    int score = held * 1000 + std::min(inView.at(o->emojiID), 3) * 10;
    // Emptying a frame lets the frames above fall into view.
    if (o->kuangAtt && o->kuangAtt->CurRemainUnitNum == 1) score += 5;
    // With two places or fewer left, a new kind that lacks three in view could fill the tray
    // without a merge. Two in view then score 20 - 500 = -480, which still beats having no choice
    // at all.
    if (held == 0 && room <= 2 && inView.at(o->emojiID) < 3) score -= 500;
    // A strict comparison, so on a tie the first object in Tappable's order stays and the choice
    // is repeatable.
    if (score > bestScore) {
      best = o;
      bestScore = score;
    }
  }
  return best;
}

void Bot::RandomTap() {
  std::uniform_real_distribution<float> x(0.0f, static_cast<float>(engine::Screen::width()));
  std::uniform_real_distribution<float> y(0.0f, static_cast<float>(engine::Screen::height()));
  // Anywhere but the interface: a random press on the pause button would stop the bot's level.
  for (int tries = 0; tries < 20; ++tries) {
    // Braces fix the order of the draws, x before y, so a seed gives the same points with any
    // compiler.
    const glm::vec2 at{x(random_), y(random_)};
    // After 20 points over the interface nothing is pressed, though Play still counts the turn as
    // a tap.
    if (engine::EventSystem::IsPointerOverUI(at)) continue;
    game_.TapAt(at);
    return;
  }
}

// Runs before the first tap. Kinds leave the tray in threes, so a kind that starts with 4 objects
// would leave one over. SortCurNum and SortidList are matched by index.
void Bot::CheckStart(int level) const {
  const GamePlayController& c = game_.Controller();
  const auto objects = game_.InFrames();
  for (std::size_t i = 0; i < c.SortCurNum.size(); ++i)
    if (c.SortCurNum[i] % 3 != 0)
      throw InvariantBroken(fmt::format("level {}: kind {} starts with {} objects, not whole triples", level,
                                        c.SortidList[i], c.SortCurNum[i]));
  if (Sum(c.SortCurNum) != static_cast<int>(objects.size()))
    throw InvariantBroken(fmt::format("level {}: the counts promise {} objects but {} stand in the frames", level,
                                      Sum(c.SortCurNum), objects.size()));
  // insert reports false when the unit is already in the set, which means that two objects claim
  // the same one.
  std::set<const KuangUnitAtt*> units;
  for (const Emoji_Model_2* o : objects)
    if (!o->kuangUnitAtt || !units.insert(o->kuangUnitAtt).second)
      throw InvariantBroken(fmt::format("level {}: object {} shares its unit or has none", level, o->emojiID));
}

void Bot::CheckTray(int level) const {
  const std::vector<int> tray = game_.TrayKinds();
  std::map<int, int> count;
  for (std::size_t i = 0; i < tray.size(); ++i) {
    // A third of a kind should have merged and left the tray, so meeting one here breaks the rule.
    if (++count[tray[i]] >= 3)
      throw InvariantBroken(fmt::format("level {}: the tray holds three of kind {}", level, tray[i]));
    // Equal kinds must stand side by side. In 4, 7, 4 the last has a different neighbour and a
    // count of 2, so it fails; 4, 4, 7 passes.
    if (i > 0 && tray[i] != tray[i - 1] && count[tray[i]] > 1)
      throw InvariantBroken(fmt::format("level {}: kind {} stands apart in the tray", level, tray[i]));
  }
  if (static_cast<int>(tray.size()) > game_.Tray().Capacity())
    throw InvariantBroken(
        fmt::format("level {}: {} objects in a tray of {}", level, tray.size(), game_.Tray().Capacity()));
  const GamePlayController& c = game_.Controller();
  // Looked at one by one, because a negative count could be hidden in the sum by another that is
  // too high.
  for (std::size_t i = 0; i < c.SortCurNum.size(); ++i)
    if (c.SortCurNum[i] < 0)
      throw InvariantBroken(fmt::format("level {}: kind {} counted below zero", level, c.SortidList[i]));
  if (Sum(c.SortCurNum) != static_cast<int>(game_.InFrames().size()))
    throw InvariantBroken(fmt::format("level {}: {} objects left by the counts, {} in the frames", level,
                                      Sum(c.SortCurNum), game_.InFrames().size()));
}

LevelResult Bot::Play(int level) {
  LevelResult r;
  r.level = level;
  levelSeconds_ = 0.0;
  if (!game_.StartLevel(level)) throw std::runtime_error(fmt::format("level {} did not start", level));
  game_.Frame();
  CheckStart(level);

  GameManager& gm = game_.Manager();
  GamePlayController& c = game_.Controller();
  // Made once and kept for later levels; its results are cleared so that only this level's ends
  // are compared.
  if (!probe_) probe_ = engine::GameObject::Create("OverGameProbe")->AddComponent<OverGameProbe>();
  probe_->results.clear();
  // Taken from the clock at the start: a level of 300 s may run for 330 before it counts as stuck.
  const double limit = game_.Hud().Seconds() + kStallMargin;
  std::bernoulli_distribution randomTap(options_.randomTaps);
  while (!gm.LevelDecided()) {
    if (levelSeconds_ > limit)
      throw InvariantBroken(fmt::format("level {}: neither won nor lost after {:.0f} s", level, levelSeconds_));
    if (!game_.TapsAllowed()) {
      // Time still adds up while taps are blocked, so a level that never allows them again runs
      // into the limit above.
      Wait(0.25);
      continue;
    }
    // A changed step count afterwards means the tap picked an object. A random tap may hit nothing
    // and then counts as a tap but not as a pick.
    const int before = c.ControllerOfStep;
    // At a share of 0 the generator is not asked at all.
    if (options_.randomTaps > 0.0 && randomTap(random_)) {
      RandomTap();
    } else if (Emoji_Model_2* target = Choose()) {
      game_.Tap(target);
    } else {
      Wait(0.25);  // nothing in view yet: frames are falling
      continue;
    }
    // The two frames of a tap do not pass through Wait, so they are added here.
    levelSeconds_ += 2.0 * game_.dt();
    ++r.taps;
    if (c.ControllerOfStep != before) {
      ++r.picks;
      CheckTray(level);
    }
    // No pause after the deciding tap, so the clock and the tray below are read as they stood at
    // the decision.
    if (!gm.LevelDecided() && options_.tapInterval > 0.0) Wait(options_.tapInterval);
  }

  r.won = c.allZeros;
  r.secondsLeft = game_.Hud().Seconds();
  // Read before the wait below, while the tray still shows why the level ended.
  const bool trayFull = static_cast<int>(game_.TrayKinds().size()) >= game_.Tray().Capacity();
  if (!r.won) r.lostBy = trayFull ? "tray" : "clock";
  // Long enough for what follows the decision: the delayed win, or the revive offer's moment.
  Wait(r.won      ? Store_Model_2::kWinDelay + kSettleMargin
       : trayFull ? Store_Model_2::kReviveDelay + kSettleMargin
                  : kSettleMargin);
  // One end per level: the win's, the clock's, or none yet for a full tray (its revive offer
  // decides; the next start declines it).
  const std::vector<int> expected = r.won ? std::vector<int>{1} : trayFull ? std::vector<int>{} : std::vector<int>{0};
  // Compares number and order too: a win posted twice, [1, 1], fails just as a wrong result does.
  if (probe_->results != expected)
    throw InvariantBroken(fmt::format("level {}: level ends posted [{}], expected [{}]", level,
                                      fmt::join(probe_->results, ", "), fmt::join(expected, ", ")));
  r.merges = gm.CurLevelClickedObjNum / 3;
  // Includes the wait after the decision, whereas secondsLeft was read before it.
  r.gameSeconds = levelSeconds_;
  return r;
}
