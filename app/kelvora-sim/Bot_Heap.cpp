// The bot's heap levels: what it picks and what it checks after every pick.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "Bot.h"

#include "engine/core/GameObject.h"
#include "game/data/JsonList.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/Store.h"
#include "game/screens/level/GameSceneUI.h"
#include "headless/GameHarness.h"

namespace {

// Game seconds a level may run past its own time before PlayHeap calls it stuck.
constexpr double kStallMargin = 30.0;
// Added to Store::kDecisionDelay at the end of PlayHeap, so that the posted result is compared
// only after that delay has fully passed.
constexpr double kSettleMargin = 0.2;
// The box as the objects' watch sees it, with a little slack for a body crossing a wall.
constexpr float kBoxHalfWidth = 10.5f, kBoxNear = -10.0f, kBoxFar = 12.0f, kBoxFloor = -1.5f;
// Game seconds. Positions are looked at only in CheckHeap, so this leaves time for a body pushed
// over a wall to drop back in.
constexpr double kOutsideLimit = 2.5;
// The heap's pace: a player searches the jumble for the next object, longer the more kinds lie in
// view (about log2 of the choices, after Hick and Hyman). With one kind in view a pick waits the
// tap interval; each doubling of the kinds in view (plus one) adds half of it.
constexpr double kSearchBase = 0.5, kSearchPerDoubling = 0.5;

int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// Height has no upper bound here: an object above the box counts as inside, and only one below the
// floor or beyond a wall is out.
bool Outside(const glm::vec3& p) {
  return p.y < kBoxFloor || std::abs(p.x) > kBoxHalfWidth || p.z < kBoxNear || p.z > kBoxFar;
}

}  // namespace

// Counts distinct kinds, not objects. With 7 kinds in view the factor is 0.5 + 0.5 * log2(8) = 2,
// so a pace of 0.8 and a tap interval of 1 give 1.6 s.
double Bot::HeapPickInterval() const {
  std::set<int> kinds;
  for (const Emoji* o : game_.HeapTappable()) kinds.insert(o->emojiID);
  return pace_ * options_.tapInterval *
         (kSearchBase + kSearchPerDoubling * std::log2(1.0 + static_cast<double>(kinds.size())));
}

// Null when nothing is in view, which PlayHeap answers by waiting. It draws from random_ only when
// lapses is above 0, so a run without lapses leaves the random sequence to the other draws.
Emoji* Bot::ChooseHeap() {
  const std::vector<Emoji*> tappable = game_.HeapTappable();
  if (tappable.empty()) return nullptr;
  // A lapse: the player grabs some object in view, not the one a careful look would choose.
  if (options_.lapses > 0.0 && std::bernoulli_distribution(options_.lapses)(random_))
    return tappable[std::uniform_int_distribution<std::size_t>(0, tappable.size() - 1)(random_)];
  std::map<int, int> inTray, inView;
  for (int kind : game_.HeapTrayKinds()) ++inTray[kind];
  for (const Emoji* o : tappable) ++inView[o->emojiID];
  // Free slots left in the tray.
  const int room = game_.HeapTray().Capacity() - static_cast<int>(game_.HeapTrayKinds().size());
  Emoji* best = nullptr;
  float bestScore = -std::numeric_limits<float>::max();
  for (Emoji* o : tappable) {
    const int held = inTray.count(o->emojiID) ? inTray.at(o->emojiID) : 0;
    // Holding outweighs what is in view: a kind held twice with one in view scores 2010, one held
    // once with three in view 1030, an unheld one with five in view 30. The view counts up to 3
    // because three of a kind make a set.
    float score = static_cast<float>(held * 1000 + std::min(inView.at(o->emojiID), 3) * 10);
    // With two slots or fewer free, a new kind that can't be completed from the view drops by 500,
    // for instance from 20 to -480. It ranks below the rest but can still be picked when nothing
    // better is in view.
    if (held == 0 && room <= 2 && inView.at(o->emojiID) + held < 3) score -= 500.0f;
    score += o->transform().position().y;  // the topmost first: it uncovers the most
    // A strict comparison, so the earlier object in the list wins a tie.
    if (score > bestScore) best = o, bestScore = score;
  }
  return best;
}

// Runs after every tap and throws at the first broken rule: the tray first, then the counts, then
// the heap against the counts, and last the objects' places. It relies on levelSeconds_ being up
// to date, since outside_ stores times on that clock.
void Bot::CheckHeap(int level) {
  const std::vector<int> tray = game_.HeapTrayKinds();
  std::map<int, int> count;
  for (std::size_t i = 0; i < tray.size(); ++i) {
    if (++count[tray[i]] >= 3)
      throw InvariantBroken(fmt::format("heap level {}: the tray holds three of kind {}", level, tray[i]));
    // Equal kinds must be neighbours. A tray of 4, 4, 7 passes; in 4, 7, 4 the last one is the
    // second of its kind but has a 7 on its left, so it throws.
    if (i > 0 && tray[i] != tray[i - 1] && count[tray[i]] > 1)
      throw InvariantBroken(fmt::format("heap level {}: kind {} stands apart in the tray", level, tray[i]));
  }
  if (static_cast<int>(tray.size()) > game_.HeapTray().Capacity())
    throw InvariantBroken(
        fmt::format("heap level {}: {} objects in a tray of {}", level, tray.size(), game_.HeapTray().Capacity()));
  const GamePlayController& c = game_.Controller();
  for (const std::vector<int>* counts : {&c.SortCurNum, &c.OtherCurNum})
    for (int n : *counts)
      if (n < 0) throw InvariantBroken(fmt::format("heap level {}: a kind counted below zero", level));
  const std::vector<Emoji*> heap = game_.InHeap();
  std::map<int, int> lying;
  for (const Emoji* o : heap) ++lying[o->emojiID];
  // Entry j of one list belongs to entry j of the other, and the shorter list ends the comparison.
  // A kind with nothing lying in the heap reads as 0 from the map, so its count must be 0 too.
  const auto check = [&](const std::vector<int>& kinds, const std::vector<int>& left) {
    for (std::size_t j = 0; j < kinds.size() && j < left.size(); ++j)
      if (left[j] != lying[kinds[j]])
        throw InvariantBroken(fmt::format("heap level {}: kind {} has {} left by the counts, {} in the heap", level,
                                          kinds[j], left[j], lying[kinds[j]]));
  };
  check(c.SortidList, c.SortCurNum);
  check(c.OtheridList, c.OtherCurNum);
  for (const Emoji* o : heap) {
    // Coming back inside forgets the earlier time, so a later trip outside is timed afresh.
    if (!Outside(o->transform().localPosition())) {
      outside_.erase(o);
      continue;
    }
    // emplace keeps an entry that already exists, so this is the first time the object was seen
    // outside. Seen at 10.0 s, it passes at 12.0 s and throws at 13.0 s.
    const double since = outside_.emplace(o, levelSeconds_).first->second;
    if (levelSeconds_ - since > kOutsideLimit)
      throw InvariantBroken(fmt::format("heap level {}: an object of kind {} stayed outside the box for {:.1f} s",
                                        level, o->emojiID, levelSeconds_ - since));
  }
}

LevelResult Bot::PlayHeap(int level) {
  LevelResult r;
  r.level = level;
  // The times in outside_ are measured on levelSeconds_, so the two must be reset together.
  levelSeconds_ = 0.0;
  outside_.clear();
  // Players differ in speed: each play is made at a pace drawn around the tap interval.
  pace_ = std::uniform_real_distribution<double>(1.0 - options_.paceSpread, 1.0 + options_.paceSpread)(random_);
  if (!game_.StartHeapLevel(level)) throw std::runtime_error(fmt::format("heap level {} did not start", level));
  game_.Frame();
  GameManager& gm = game_.Manager();
  GamePlayController& c = game_.Controller();
  // Objects leave in threes, so a kind that starts with 7 would strand one and the level could not
  // be cleared.
  for (const std::vector<int>* counts : {&c.SortCurNum, &c.OtherCurNum})
    for (int n : *counts)
      if (n % 3 != 0) throw InvariantBroken(fmt::format("heap level {}: a kind starts with {} objects", level, n));
  // The probe is created only while probe_ is empty and then reused, so its results must be
  // cleared or the last level's posts would fail the comparison at the end.
  if (!probe_) probe_ = engine::GameObject::Create("OverGameProbe")->AddComponent<OverGameProbe>();
  probe_->results.clear();
  const auto* record = gm.jsonList->JsongLevelDataDic.Find(JsonList::LevelKey(level));
  // Both the lookup and the pointer it finds may be null; 300 s then stands in, which makes the
  // limit 335 s.
  const double limit = (record && *record ? (*record)->LevelTime : 300) + kStallMargin + 5.0;
  std::bernoulli_distribution randomTap(options_.randomTaps);
  while (!gm.LevelDecided()) {
    if (levelSeconds_ > limit)
      throw InvariantBroken(fmt::format("heap level {}: neither won nor lost after {:.0f} s", level, levelSeconds_));
    if (!game_.TapsAllowed()) {
      Wait(0.25);
      continue;
    }
    // Taken before the tap, so that a change afterwards tells a real pick from a tap that hit
    // nothing. The latter raises only the tap count.
    const std::size_t before = game_.HeapTrayKinds().size() + static_cast<std::size_t>(gm.Store->MergesRunning());
    const int leftBefore = Sum(c.SortCurNum) + Sum(c.OtherCurNum);
    if (options_.randomTaps > 0.0 && randomTap(random_)) {
      RandomTap();
    } else if (Emoji* target = ChooseHeap()) {
      game_.Tap(target);
    } else {
      Wait(0.25);
      continue;
    }
    // Each tap is charged two frames, so the level's clock moves even with a tap interval of 0.
    levelSeconds_ += 2.0 * game_.dt();
    ++r.taps;
    if (Sum(c.SortCurNum) + Sum(c.OtherCurNum) != leftBefore ||
        game_.HeapTrayKinds().size() + static_cast<std::size_t>(gm.Store->MergesRunning()) != before)
      ++r.picks;
    CheckHeap(level);
    // No wait once the level is decided: the seconds left and the tray are read right below, as
    // they stood at the decision.
    if (!gm.LevelDecided() && options_.tapInterval > 0.0) Wait(HeapPickInterval());
  }
  r.won = c.allZeros;
  r.secondsLeft = game_.HeapHud().Seconds();
  // Read before the settling wait, because both the cause of a loss and the expected post depend
  // on it.
  const bool trayFull = static_cast<int>(game_.HeapTrayKinds().size()) >= game_.HeapTray().Capacity();
  if (!r.won) r.lostBy = trayFull ? "tray" : "clock";
  Wait(Store::kDecisionDelay + kSettleMargin);
  // A win must post a single 1, a loss on time a single 0, and a loss by a full tray nothing at
  // all.
  const std::vector<int> expected = r.won ? std::vector<int>{1} : trayFull ? std::vector<int>{} : std::vector<int>{0};
  if (probe_->results != expected)
    throw InvariantBroken(fmt::format("heap level {}: level ends posted [{}], expected [{}]", level,
                                      fmt::join(probe_->results, ", "), fmt::join(expected, ", ")));
  // Each merge uses up three picks, and what is still in the tray has not merged: 20 picks with 2
  // left in the tray make 6 merges.
  r.merges = (r.picks - static_cast<int>(game_.HeapTrayKinds().size())) / 3;
  r.gameSeconds = levelSeconds_;
  return r;
}
