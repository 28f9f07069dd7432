/*
 * Names each sound once as a constant and gathers the effects in an array that can be looped over.
 * The name is both the end of the resource path and the key under which AudioManager stores an
 * effect's source.
 */
#pragma once
#include <array>

// Clip names of the game's sounds: resources "Sounds/<name>".
struct MusicName {
  // Joined to AudioManager::kSoundFolder as it stands, so this one loads "Sounds/tap"; a changed
  // text needs a resource of that name, or the source plays silently.
  static constexpr const char* tap = "tap";
  static constexpr const char* popIn = "popIn";
  static constexpr const char* popOut = "popOut";
  static constexpr const char* swipeIn = "swipeIn";
  static constexpr const char* swipeOut = "swipeOut";
  static constexpr const char* cancelMenu = "cancelMenu";
  static constexpr const char* start = "start";
  static constexpr const char* freeze = "freeze";
  static constexpr const char* blow = "blow";
  static constexpr const char* bulb = "bulb";
  static constexpr const char* cancel = "cancel";
  static constexpr const char* addItem = "addItem";
  static constexpr const char* addTime = "addTime";
  static constexpr const char* lighting = "lighting";
  static constexpr const char* lowSpace = "lowSpace";
  static constexpr const char* noSpace = "noSpace";
  static constexpr const char* golden = "golden";
  static constexpr const char* merge1 = "merge1";
  static constexpr const char* merge2 = "merge2";
  static constexpr const char* merge3 = "merge3";
  static constexpr const char* win = "win";
  static constexpr const char* fail = "fail";
  static constexpr const char* star1 = "star1";
  static constexpr const char* star2 = "star2";
  static constexpr const char* star3 = "star3";
  static constexpr const char* openBox = "openBox";
  // A new effect also belongs in Effects, whose size of 27 has to grow with it: one entry too many
  // does not compile, one too few leaves a null pointer at the end.
  static constexpr const char* spin_reward = "spin_reward";
  // The music track.
  static constexpr const char* BGM = "BGM";

  // Every effect the game plays (the music is not among them).
  static constexpr std::array<const char*, 27> Effects{
      tap,    popIn,  popOut,  swipeIn, swipeOut, cancelMenu, start,   freeze,  blow,
      bulb,   cancel, addItem, addTime, lighting, lowSpace,   noSpace, golden,  merge1,
      merge2, merge3, win,     fail,    star1,    star2,      star3,   openBox, spin_reward};
};
