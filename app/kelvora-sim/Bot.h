#pragma once
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "SimOptions.h"

#include "engine/core/Object.h"

class Emoji;
class Emoji_Model_2;
class GameHarness;
class OverGameProbe;

// What one level came to.
struct LevelResult {
  int level = 0;
  bool won = false;
  std::string lostBy;  // "tray" or "clock" when lost
  int secondsLeft = 0;
  int picks = 0;
  int merges = 0;
  int taps = 0;  // pointer taps, random ones included
  double gameSeconds = 0.0;
};

// A broken rule of the game, found by the bot's checks.
struct InvariantBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Plays Mode 2 levels through the harness as a careful player would, seeing only the objects a
// tap can reach: it taps a kind of which the tray holds two, else one of which it holds one, else
// the kind with the most objects in view (an object whose pick empties its frame first), and
// keeps the tray's last two slots for kinds it can complete from what it sees. It checks the
// tray and the level's counts after every pick and throws InvariantBroken.
class Bot {
 public:
  Bot(GameHarness& game, const SimOptions& options, std::uint64_t seed);

  // Plays `level` from its start to its decision. Throws InvariantBroken, or runtime_error when
  // the level cannot start.
  LevelResult Play(int level);
  // The same for a heap level (Bot_Heap.cpp): it prefers kinds the tray holds, then the topmost
  // object in view, and also checks that nothing stays outside the box for long. It plays the heap
  // as a player would, not as a machine: at a pace of its own each play, slower the more kinds
  // it has to search among, and now and then it grabs the wrong object (SimOptions::lapses).
  LevelResult PlayHeap(int level);

 private:
  Emoji_Model_2* Choose() const;
  void RandomTap();
  void CheckStart(int level) const;
  void CheckTray(int level) const;
  void Wait(double seconds);
  Emoji* ChooseHeap();
  // Game seconds between two heap picks: the tap interval, stretched by the search for a match.
  double HeapPickInterval() const;
  void CheckHeap(int level);
  // This heap play's pace, as a share of the tap interval.
  double pace_ = 1.0;
  // Since when each heap object has been seen outside the box.
  std::map<const Emoji*, double> outside_;

  GameHarness& game_;
  const SimOptions& options_;
  std::mt19937_64 random_;
  double levelSeconds_ = 0.0;
  engine::WeakRef<OverGameProbe> probe_;
};
