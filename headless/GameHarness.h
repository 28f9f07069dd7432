#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Emoji;
class Emoji_Model_2;
class Store;
class GameManager;
class GamePlayController;
class GameSceneUI;
class LevelEndWatch;
struct Model2_LevelData;
class Store_Model_2;
namespace engine {
class Engine;
class EventSystem;
class InputSystem;
class PhysicsWorld;
namespace ui {
class Button;
}
}  // namespace engine

// Every level end posted on the bus, in order (a level is decided once). Lives in the scene.
class OverGameProbe : public engine::Component {
 public:
  std::vector<int> results;

 protected:
  void Awake() override;
};

// The real game, headless, as a player meets it: the game scene on the null renderer and the
// silent audio device, stored settings in a data folder of its own, one seed, and a clock that
// moves only when the harness steps it. Taps go through the pointer (press and release over the
// object's screen point), so the touch handler and the physics raycast choose what is picked.
// Plain C++ (no test framework): the tests, kelvora-sim and the benchmarks drive the game
// through it.
class GameHarness {
 public:
  struct Options {
    std::uint64_t seed = 7;
    float dt = 1.0f / 60.0f;  // the stepped clock's frame
    // Empty: a fresh temporary folder, removed with the harness.
    std::filesystem::path dataDir;
  };

  GameHarness();
  explicit GameHarness(Options options);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Starts Mode 2 level `level`: the first call boots the game, later ones end the running level
  // (quit, win or declined revive, as it stands) and start the level as the level-end panel's
  // play-again does. `skipGuide` marks the booster
  // guide of a guide level as done first, so the level opens like any other. False when the
  // level could not start.
  bool StartLevel(int level, bool skipGuide = true);
  // The same for a Mode 1 (heap) level.
  bool StartHeapLevel(int level, bool skipGuide = true);
  // Launches the game as `kelvora` does without --level: the start scene with the service root,
  // the loading bar with the game scene loading behind it, then the home (and the terms until
  // they are accepted). Runs no frame: Advance shows the bar fill. Levels then start from the
  // home's buttons, not through StartLevel. False when the loading bar did not appear.
  bool Launch();
  // Quits the game and starts it again on the same data folder (stored settings survive, the
  // scene, pools and tables are built anew) with the random source seeded with `seed`. No level
  // runs afterwards until StartLevel.
  void Restart(std::uint64_t seed);

  // One press and release over the object's screen point, two frames. True when that object was
  // picked (something else under the finger may be picked instead, as on a phone).
  bool Tap(const Emoji_Model_2* object);
  bool Tap(const Emoji* object);
  // A press and release at a screen point (game-view pixels, origin bottom-left).
  void TapAt(glm::vec2 screenPoint);
  // Presses and releases a button of the interface at its centre.
  void Press(const engine::ui::Button* button);
  void Advance(double seconds);
  void Frame();

  // What a player sees.
  std::vector<int> TrayKinds() const;  // kinds in the tray, left to right
  std::string ClockText() const;       // the level clock
  std::string ProgressText() const;    // "cleared/total"
  std::string CollectText() const;     // gold items collected
  // Objects the player can tap now: in a frame, pickable, and the first thing under their point.
  std::vector<Emoji_Model_2*> Tappable() const;
  // Every object of the level still in a frame.
  std::vector<Emoji_Model_2*> InFrames() const;
  bool TapsAllowed() const;
  // The pick a sensible player makes: a kind the tray holds, most first; else any tappable one.
  Emoji_Model_2* BestPick() const;

  // The heap mode (Mode 1).
  std::vector<int> HeapTrayKinds() const;
  // Every object of the level lying in the heap, pickable or not.
  std::vector<Emoji*> InHeap() const;
  // Heap objects the player can tap now: pickable, on screen and the first thing under their point.
  std::vector<Emoji*> HeapTappable() const;
  // A kind the tray holds, most first; else the topmost tappable object.
  Emoji* BestHeapPick() const;
  Store& HeapTray() const;
  GameSceneUI& HeapHud() const;

  // The game's pieces, for set-up and for what the interface shows by other means.
  GameManager& Manager() const;
  GamePlayController& Controller() const;
  Store_Model_2& Tray() const;
  GameSceneUI& Hud() const;
  engine::Engine& Engine() const { return *engine_; }
  const std::filesystem::path& DataDir() const { return dir_; }
  float dt() const { return options_.dt; }

  // Called after every frame with its wall-clock duration in seconds (the bot's figures).
  void SetFrameObserver(std::function<void(double)> observer) { frameObserver_ = std::move(observer); }

  // A designed level written into the running game's tables (the game must have booted): any
  // face kinds, no layer weights yet (the caller sets them).
  Model2_LevelData& AddModel2Level(int level, int num, int classNum, int levelTime);

  // Screen point of a world position.
  static glm::vec2 ScreenPoint(const glm::vec3& world);

 private:
  void StartEngine();
  void StopEngine();
  bool Boot(int level, int mode);
  bool StartAnyLevel(int level, bool skipGuide, int mode);

  Options options_;
  std::filesystem::path dir_;
  bool ownsDir_ = false;
  bool booted_ = false;
  bool launched_ = false;
  LevelEndWatch* watch_ = nullptr;  // scene object: lives as long as the booted game
  std::function<void(double)> frameObserver_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::InputSystem> input_;
  std::unique_ptr<engine::EventSystem> events_;
};
