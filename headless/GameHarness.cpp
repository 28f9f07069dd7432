/*
 * Runs the whole game in-process and moves it only by stepping frames. StartEngine builds the
 * engine with its physics, input and event systems over the data folder, and StopEngine undoes
 * that before a restart or destruction. The first StartLevel boots the scene; later ones post the
 * end of the running level, clear the board and start the next in the same scene. Launch is the
 * other way in and rules StartLevel out. Taps set the pointer and run frames, so picks go through
 * the game's own input. The queries read live scene objects, mostly through Manager and
 * Controller, which throw when no scene runs.
 */
#include "headless/GameHarness.h"
#include "headless/DesignedLevel.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "content/Assets.h"
#include "content/scenes/GameBoot.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "engine/host/DataDir.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/UIManager.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/Store.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/DragAndInteract_Model2.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameSceneUI.h"

namespace {

// The process id keeps parallel processes apart and the serial keeps harnesses of one process
// apart: in process 4321 the second folder ends in 4321-1. The folder is emptied first because
// process ids come round again and an old run may have left one behind.
std::filesystem::path FreshDir() {
  static std::atomic<int> serial{0};
  auto dir = std::filesystem::temp_directory_path() / fmt::format("kelvora-harness-{}-{}", ::getpid(), serial++);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string TextOf(const engine::ui::Text* text) { return text ? text->text : std::string(); }

}  // namespace

// Tells whether the running level has had its end posted (a full tray decides a level without
// one: its revive offer would post it).
class LevelEndWatch : public engine::Component {
 public:
  // Cleared by StartGame and set by OverGame. StartAnyLevel reads it so that it does not post a
  // second end for the same level.
  bool ended = false;

 protected:
  void Awake() override {
    EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this,
                                              [this](engine::Component*) { ended = false; });
    EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                   [this](engine::Component*, int) { ended = true; });
  }
};

// The list is not cleared when a level starts, so a quit followed by a win reads 2, 1.
void OverGameProbe::Awake() {
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                 [this](engine::Component*, int r) { results.push_back(r); });
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
  // Decided from the option before dir_ is filled in, since the destructor deletes only a folder
  // the harness made itself.
  ownsDir_ = options_.dataDir.empty();
  dir_ = ownsDir_ ? FreshDir() : options_.dataDir;
  std::filesystem::create_directories(dir_);
  engine::SetAssetsDir(content::AssetsDir());
  StartEngine();
  // Seeded after the engine is up, so the sequence begins at the seed whatever start-up may have
  // drawn.
  engine::Random::Seed(options_.seed);
}

GameHarness::~GameHarness() {
  // The engine goes first because it closes the preferences kept in the folder removed below.
  StopEngine();
  engine::SetAssetsDir("");
  if (ownsDir_) {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ignored);
  }
}

void GameHarness::StartEngine() {
  // Screen and Input are static state that outlives an engine; without the resets, a size or a
  // held pointer from an earlier run would carry over.
  engine::Screen::Reset();
  engine::Input::Reset();
  engine_ = std::make_unique<engine::Engine>();
  engine::Audio::Init(true);
  physics_ = std::make_unique<engine::PhysicsWorld>();
  input_ = std::make_unique<engine::InputSystem>();
  events_ = std::make_unique<engine::EventSystem>();
  engine_->AddSystem(physics_.get());
  engine_->AddSystem(input_.get());
  engine_->AddSystem(events_.get());
  engine::DataDir::SetDataDir(dir_);
  engine::Prefs::Open(dir_);
  // Drops the save object of an earlier run, so the next game cannot go on with its values.
  SaveData::SetInstance(nullptr);
  booted_ = false;
  launched_ = false;
  // The old watch belonged to the scene of the previous engine, so the pointer must not be kept.
  watch_ = nullptr;
}

void GameHarness::StopEngine() {
  // Makes a call without a running engine a no-op.
  if (!engine_) return;
  // Quit comes while the preferences are open and the systems still registered, so components can
  // use both on their way out.
  engine_->Quit();
  engine::Prefs::Close();
  // The engine was given raw pointers, so each system is taken off it before its owner frees it.
  engine_->RemoveSystem(events_.get());
  engine_->RemoveSystem(input_.get());
  engine_->RemoveSystem(physics_.get());
  events_.reset();
  input_.reset();
  physics_.reset();
  engine_.reset();
  engine::Audio::Shutdown();
  SaveData::SetInstance(nullptr);
  engine::Input::Reset();
}

// dir_ and options_ are left alone, which is why stored settings survive. The seed is passed in
// because options_.seed is not used again here.
void GameHarness::Restart(std::uint64_t seed) {
  StopEngine();
  StartEngine();
  engine::Random::Seed(seed);
}

bool GameHarness::Boot(int level, int mode) {
  content::GameBootOptions boot;
  boot.level = level;
  boot.mode = mode;
  boot.pictures = false;
  if (!content::BootGame(boot)) return false;
  // Created after the boot, so it may miss the first StartGame; that does no harm, as ended starts
  // out false.
  watch_ = engine::GameObject::Create("LevelEndWatch")->AddComponent<LevelEndWatch>();
  // Set only on success, so after a failed boot the next StartLevel tries to boot again.
  booted_ = true;
  return true;
}

bool GameHarness::Launch() {
  if (booted_ || launched_) throw std::logic_error("the game is running already; Restart first");
  content::GameBootOptions boot;
  boot.pictures = false;
  launched_ = content::LaunchGame(boot);
  return launched_;
}

bool GameHarness::StartLevel(int level, bool skipGuide) { return StartAnyLevel(level, skipGuide, 2); }
bool GameHarness::StartHeapLevel(int level, bool skipGuide) { return StartAnyLevel(level, skipGuide, 1); }

bool GameHarness::StartAnyLevel(int level, bool skipGuide, int mode) {
  if (launched_) throw std::logic_error("a launched game starts its levels from the home");
  // Written before the boot or level start, so the guide already counts as done when the level
  // opens: level 5 sets LevelGuide_5 to 1.
  if (skipGuide && SaveData::IsGuideLevel(level)) engine::Prefs::SetInt(fmt::format("LevelGuide_{}", level), 1);
  if (!booted_) return Boot(level, mode);
  GameManager& gm = Manager();
  // The level ends as the screens would end it: quit from the pause panel while it runs, the
  // level-end panel after a win not yet posted, the revive declined after a full tray. (The end
  // also cancels the tray's pending calls of the old level.) Then the board is cleared, as the
  // level-end screens do before a new start.
  if (!watch_->ended) {
    // An undecided level is a quit (2). A decided one is a win (1) if allZeros is set, otherwise a
    // loss (0): a full tray with objects left gives 0.
    const int result = !gm.LevelDecided() ? 2 : Controller().allZeros ? 1 : 0;
    EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, nullptr, result);
  }
  // The panels the end opened (level end, revive) close, as their play-again does.
  UIManager& ui = UIManager::Instance();
  for (const auto& [type, panel] : ui.PanelDict())
    if (ui.IsActive(type)) ui.HidePanel(type, false);
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::InItKuangClass, nullptr);
  gm.ClearHeap();
  // Carries out the pending destroys now, so the old level's objects are gone before the new one
  // is built.
  engine_->FlushDestroys();
  // Changed only after the old end was posted, so its listeners still saw the old number. The
  // start calls below take no level argument.
  SaveData::Instance().CurLevelID = level;
  return mode == 1 ? content::StartModel1Level() : content::StartModel2Level();
}

glm::vec2 GameHarness::ScreenPoint(const glm::vec3& world) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) throw std::logic_error("no main camera");
  // The depth in z is dropped here; Tappable and HeapTappable need it and ask the camera
  // themselves.
  const glm::vec3 p = camera->WorldToScreenPoint(world);
  return {p.x, p.y};
}

// Press and release each get a frame of their own. Without the frame between them the pointer
// would be up again before the game saw it down.
void GameHarness::TapAt(glm::vec2 screenPoint) {
  engine::Input::SetPointer(screenPoint, true);
  Frame();
  engine::Input::SetPointer(screenPoint, false);
  Frame();
}

bool GameHarness::Tap(const Emoji_Model_2* object) {
  if (!object) return false;
  // Objects are pooled, never destroyed during play: the pointer stays valid.
  const bool before = object->IsCanClick;
  TapAt(ScreenPoint(object->transform().position()));
  // A pick shows as IsCanClick going from true to false, so an object that was already picked
  // gives false however often it is tapped.
  return before && !object->IsCanClick;
}

bool GameHarness::Tap(const Emoji* object) {
  if (!object) return false;
  const bool before = object->IsCanClick;
  TapAt(ScreenPoint(object->transform().position()));
  return before && !object->IsCanClick;
}

void GameHarness::Press(const engine::ui::Button* button) {
  // A missing button is a mistake in the caller's set-up, so it throws instead of returning a
  // result that could be overlooked.
  if (!button) throw std::logic_error("no button to press");
  const auto* rect = button->gameObject().GetComponent<engine::ui::RectTransform>();
  const auto* canvas = button->gameObject().GetComponentInParent<engine::ui::Canvas>();
  if (!rect || !canvas) throw std::logic_error("the button is not on a canvas");
  TapAt(canvas->CanvasToScreen(rect->worldRect().center()));
}

void GameHarness::Frame() {
  // Without an observer the wall clock is not read at all. With one, the measured time covers the
  // tick alone, not the observer's own work.
  if (!frameObserver_) {
    engine_->Tick(options_.dt);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  engine_->Tick(options_.dt);
  frameObserver_(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Rounds to the nearest frame but runs at least one: at 1/60 s a frame, 0.5 s is 30 frames, and
// 0.001 s rounds to 0 and is raised to 1.
void GameHarness::Advance(double seconds) {
  // Whole frames, as Engine::Advance steps them, each one seen by the observer.
  const long frames = std::max(1L, std::lround(seconds / options_.dt));
  for (long i = 0; i < frames; ++i) Frame();
}

GameManager& GameHarness::Manager() const {
  GameManager* gm = GameManager::Instance();
  if (!gm) throw std::logic_error("the game scene is not running");
  return *gm;
}

GamePlayController& GameHarness::Controller() const {
  GamePlayController* c = GamePlayController::instance.get();
  if (!c) throw std::logic_error("the game scene is not running");
  return *c;
}

// Only the manager is checked for null, so the scene must already have its Mode 2 tray.
Store_Model_2& GameHarness::Tray() const { return *Manager().StoreModel2; }
GameSceneUI& GameHarness::Hud() const { return *GameSceneUI::Of(Manager().gameSceneUI_Model_2); }

std::vector<int> GameHarness::TrayKinds() const {
  std::vector<int> kinds;
  for (const Emoji_Model_2* o : Tray().EemojiList) kinds.push_back(o->emojiID);
  return kinds;
}

std::string GameHarness::ClockText() const { return TextOf(Hud().timerText); }
std::string GameHarness::ProgressText() const { return TextOf(Hud().CurLevelClickedObjNum_TXT); }
std::string GameHarness::CollectText() const { return TextOf(Hud().CollectShowNum); }
bool GameHarness::TapsAllowed() const { return Manager().CanClickGameEmoji; }

std::vector<Emoji_Model_2*> GameHarness::InFrames() const {
  // The level's registry of created objects: it outlives the level end (the creation list is
  // emptied then), as the objects still stand in their frames.
  std::vector<Emoji_Model_2*> out;
  // A picked object has IsCanClick false and a pooled one at rest is inactive, so neither is
  // listed.
  for (const auto& [kind, objects] : Controller().NumEmojiDic_Model_2)
    for (Emoji_Model_2* o : objects)
      if (o && o->IsCanClick && o->gameObject().activeInHierarchy()) out.push_back(o);
  return out;
}

std::vector<Emoji_Model_2*> GameHarness::Tappable() const {
  std::vector<Emoji_Model_2*> out;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return out;
  for (Emoji_Model_2* o : InFrames()) {
    if (!o->gameObject().CompareTag(DragAndInteract_Model2::kPickableTag)) continue;
    const glm::vec3 p = camera->WorldToScreenPoint(o->transform().position());
    if (p.z <= camera->nearClipPlane) continue;  // above the near plane: not in view
    if (p.x < 0 || p.y < 0 || p.x >= engine::Screen::width() || p.y >= engine::Screen::height())
      continue;  // off screen
    engine::RaycastHit hit;
    // The hit may be on a child of the object, so its owner is looked up through the parents. A
    // ray that meets another object first means this one is covered.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y}), hit) || !hit.transform ||
        hit.transform->gameObject().GetComponentInParent<Emoji_Model_2>() != o)
      continue;
    out.push_back(o);
  }
  return out;
}

Model2_LevelData& GameHarness::AddModel2Level(int level, int num, int classNum, int levelTime) {
  // Level 12 gets record id 5012.
  return PutModel2Level(*Manager().jsonList, 5000 + level, level, num, classNum, levelTime);
}

// Scores each tappable object by how many of its kind the tray holds. With kinds 4, 4, 9 held, a 4
// scores 2, a 9 scores 1 and anything else 0. The score starts at -1 so that a kind not held can
// still be chosen; on a tie the first one found stays. Null means nothing can be tapped.
Emoji_Model_2* GameHarness::BestPick() const {
  std::map<int, int> held;
  for (int k : TrayKinds()) ++held[k];
  Emoji_Model_2* best = nullptr;
  int score = -1;
  for (Emoji_Model_2* o : Tappable())
    if (const int s = held[o->emojiID]; s > score) best = o, score = s;
  return best;
}

// --- the heap mode ---

Store& GameHarness::HeapTray() const { return *Manager().Store; }
GameSceneUI& GameHarness::HeapHud() const { return *GameSceneUI::Of(Manager().gameSceneUI); }

std::vector<int> GameHarness::HeapTrayKinds() const {
  std::vector<int> kinds;
  for (const Emoji* o : HeapTray().EemojiList) kinds.push_back(o->emojiID);
  return kinds;
}

std::vector<Emoji*> GameHarness::InHeap() const {
  const CreateEmoji_Model_1* spawner = Manager().createEmoji_Model_1;
  return spawner ? spawner->InHeap() : std::vector<Emoji*>{};
}

std::vector<Emoji*> GameHarness::HeapTappable() const {
  std::vector<Emoji*> out;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return out;
  for (Emoji* o : InHeap()) {
    if (!o->IsCanClick || !o->gameObject().CompareTag(Emoji::kPickableTag)) continue;
    const glm::vec3 p = camera->WorldToScreenPoint(o->transform().position());
    if (p.z <= camera->nearClipPlane) continue;
    if (p.x < 0 || p.y < 0 || p.x >= engine::Screen::width() || p.y >= engine::Screen::height()) continue;
    // The ray through the object's centre meets it before the centre, or meets what covers it:
    // nothing beyond needs looking at.
    const engine::Ray ray = camera->ScreenPointToRay({p.x, p.y});
    // Projecting the offset onto the ray's unit direction gives the distance to the centre: an
    // object 12 units along gets a cast 12 long.
    const float toCentre = glm::dot(o->transform().position() - ray.origin, ray.direction);
    engine::RaycastHit hit;
    // The hit must be on the object's own transform; unlike Tappable, no parent is looked up.
    if (!engine::Physics::Raycast(ray, hit, toCentre) || !hit.transform || hit.transform != &o->transform()) continue;
    out.push_back(o);
  }
  return out;
}

Emoji* GameHarness::BestHeapPick() const {
  std::map<int, int> held;
  for (int k : HeapTrayKinds()) ++held[k];
  Emoji* best = nullptr;
  int score = -1;
  float height = -1e9f;
  for (Emoji* o : HeapTappable()) {
    const int s = held[o->emojiID];
    const float y = o->transform().position().y;
    // Height only breaks ties: of two kinds not held, at y 1.2 and 3.4, the second wins, but a
    // held kind lower down beats both.
    if (s > score || (s == score && y > height)) best = o, score = s, height = y;
  }
  return best;
}
