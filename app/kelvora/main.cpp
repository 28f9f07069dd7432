// The game executable: the launch (loading bar, then the home), or straight into a Mode 2 level
// with --level N; --showcase for the platform showcase.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

#include "FrameTimes.h"
#include "Options.h"
#include "ScriptedTaps.h"
#include "content/Assets.h"
#include "content/panels/PanelShapes.h"
#include "content/panels/Panels.h"
#include "content/scenes/GameBoot.h"
#include "content/showcase/ShowcaseScene.h"
#include "content/showcase/TokenArt.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "engine/host/DataDir.h"
#include "engine/host/FolderLock.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SceneRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/RewardTestKey.h"
#include "game/ads/ServiceRoot.h"
#include "game/ads/sdk/PrimaryAds.h"
#include "game/core/SDKManager.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/net/AppConfig.h"
#include "game/screens/level/LevelFlow.h"
#ifdef KELVORA_TEST_HOOKS
#include "web/TestHooks.h"
#endif

namespace {

constexpr const char* kCannotSave = "Progress cannot be saved right now";

// The launch builds the game scene inside the loop, where a malformed table stops it.
template <class Run>
int Guarded(Run run) {
  try {
    return run();
  } catch (const std::exception& e) {
    spdlog::error("the game stopped: {}", e.what());
    std::fprintf(stderr, "kelvora: the game stopped: %s\n", e.what());
    return 1;
  }
}

int RunHeadless(engine::Engine& engine, const Options& o) {
  engine::InputSystem input;
  engine.AddSystem(&input);
  engine::EventSystem events;
  engine.AddSystem(&events);
  const long frames = o.frames > 0 ? o.frames : 600;
  const int status = Guarded([&] {
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.Tick(1.0f / 60.0f);
    return 0;
  });
  engine.RemoveSystem(&events);
  engine.RemoveSystem(&input);
  if (status != 0) return status;
  const auto* world = engine::PhysicsWorld::Current();
  std::printf("headless: %ld frames, %zu physics objects, %zu awake\n", frames, world ? world->objectCount() : 0,
              world ? world->awakeCount() : 0);
  return 0;
}

std::unique_ptr<engine::Window> OpenWindow(const Options& o) {
  engine::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  // The game view takes the shape asked for (a phone, a tablet, a desktop window), so the screens
  // lay themselves out for it; a later resize keeps that shape, with bars around it.
  wo.aspect = static_cast<float>(o.width) / static_cast<float>(o.height);
  wo.title = "Kelvora";
  std::string error;
  auto window = engine::Window::Create(wo, &error);
  if (!window) std::fprintf(stderr, "kelvora: %s\n", error.c_str());
  return window;
}

int RunWindowed(engine::Engine& engine, const Options& o, std::unique_ptr<engine::Window> window) {
  // A bot playing by itself (or a screenshot run) is not stopped by the window's focus.
  const bool pauseOnFocusLoss = !o.autoplay && o.screenshot.empty();
  window->SetFocusCallback([pauseOnFocusLoss](bool focused) {
    engine::Audio::SetMuted(!focused);
    ads::PrimaryAds::NotifyAppState(focused);  // the app-open ad on the way back
    if (!focused && pauseOnFocusLoss) level_flow::PauseForFocusLoss();
    if (!focused) {
      DataManager::SaveGameDataToJson();  // a phone may end the game while away
      engine::Prefs::Flush();             // now: a hidden page may be closed before it draws another frame
    }
  });
  std::optional<FrameTimes> frameTimes;
  if (!o.frameTimes.empty()) {
    frameTimes.emplace(o.frameTimes);
    engine.AddSystem(&*frameTimes);
  }
  engine::RenderPipeline::SetBareDraw(o.bareDraw);
  engine::WindowSystem windowSystem(*window);
  engine::SceneRenderer sceneRenderer;
  engine::ui::CanvasRenderer canvasRenderer;
  engine.AddSystem(&windowSystem);
  engine::EventSystem events;  // after the window, so it sees this frame's presses
  engine.AddSystem(&events);
  engine::LoopOptions lo;
  lo.maxFrames = o.frames;
  if (!o.screenshot.empty()) {
    lo.screenshotPath = o.screenshot;
    lo.screenshotFrame = o.frames > 0 ? o.frames : 120;
    lo.maxFrames = lo.screenshotFrame + 1;
    lo.fixedDelta = 1.0f / 60.0f;  // a screenshot shows the same moment on any machine
  }
  const int status = Guarded([&] { return engine::RunLoop(engine, *window, windowSystem, lo); });
  engine.RemoveSystem(&events);
  engine.RemoveSystem(&windowSystem);
  if (frameTimes) engine.RemoveSystem(&*frameTimes);
  content::TokenArt::Get().Clear();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::fprintf(stderr, "kelvora: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  const Options& o = *parsed;
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  engine::SetAssetsDir(content::AssetsDir());
  if (o.seed) engine::Random::Seed(*o.seed);
  engine::DataDir::SetAppName("kelvora");
  if (!o.dataDir.empty()) engine::DataDir::SetDataDir(o.dataDir);
  if (!o.configFile.empty()) {
    std::string configError;
    if (!AppConfig::Load(o.configFile, &configError)) {
      std::fprintf(stderr, "kelvora: %s\n", configError.c_str());
      return 2;
    }
  }

  // One game per data folder: a second copy would write over the first one's progress.
  const std::filesystem::path dataDir = engine::DataDir::GetDataDir();
  const engine::FolderLock dataLock(dataDir);
  if (dataLock.inUse()) {
    std::fprintf(stderr, "kelvora: the game is already running (on %s); close it first\n", dataDir.c_str());
    return 3;
  }
  if (!dataLock.held()) spdlog::warn("data dir: cannot lock {} ({}); carrying on", dataDir.string(), dataLock.error());

  int status = 0;
  {
    engine::Engine engine;
    engine::PhysicsWorld physics;
    engine.AddSystem(&physics);

    // Opening the window takes longest (the GL driver loads), so meanwhile two helpers open the
    // sound device, and the stored settings with the interface's shapes (and the loading screen's
    // pictures and glyphs); nothing else touches the engine until the join. The sound device has
    // a helper to itself: its backends load while the driver does, and wait for it. The store
    // joins the frame loop: the frame's writes commit at its end. A store that cannot be opened
    // keeps the run going in memory (logged).
    const auto openSound = [&] { engine::Audio::Init(o.headless); };
    const auto openStore = [&] {
      engine::Prefs::Open(dataDir);
      if (o.headless || o.showcase) return;
      if (o.level)
        content::panels::Atlas();  // straight into a level: no start panel to prepare
      else
        content::PrepareStartPanelAhead();
    };
    if (!o.headless) engine::Window::Connect();  // before the helpers start
#ifdef __EMSCRIPTEN__
    openSound();  // a page has one thread
    openStore();
#else
    std::thread sound(openSound);
    std::thread store(openStore);
#endif
    // The window opens before the start scene is built, so the player sees it at once.
    std::unique_ptr<engine::Window> window;
    if (!o.headless) window = OpenWindow(o);
#ifndef __EMSCRIPTEN__
    sound.join();
    store.join();
#endif
    if (!o.headless && !window) {
      status = 1;
    } else if (o.showcase) {
      content::ShowcaseOptions so;
      so.objectCount = o.objects;
      so.autoplay = o.autoplay || !o.screenshot.empty();
      content::ShowcaseScene::Register(so);
      engine.scenes().LoadScene(content::ShowcaseScene::kName);
    } else {
      content::GameBootOptions boot;
      boot.level = o.level;
      boot.mode = o.mode;
      boot.pictures = !o.headless;
      boot.autoplay = o.autoplay;
      boot.developer = o.developer;
      // --level is the developer's way straight into a level; otherwise the launch.
      if (!(o.level ? content::BootGame(boot) : content::LaunchGame(boot))) status = 1;
      // The service root: analytics, ads, cross-promotion (for developers, F7 asks for a
      // rewarded video). A launch starts it once the loading bar shows; straight into a level
      // it is made here.
      if (status == 0 && o.level) {
        SDKManager* root = StartServices();
        if (o.developer) root->gameObject().AddComponent<RewardTestKey>();
      }
      // The store keeps retrying; the player hears of it once.
      if (status == 0 && !engine::Prefs::IsWritable()) UIManager::Instance().ShowTip(kCannotSave, 4.0f);
    }

#ifdef KELVORA_TEST_HOOKS
    if (window) test_hooks::Attach(*window);
#endif
    ScriptedTaps taps(o.taps, o.backKeys);  // before the window's and the input's systems
    engine.AddSystem(&taps);
    if (status == 0) status = o.headless ? RunHeadless(engine, o) : RunWindowed(engine, o, std::move(window));
    engine.RemoveSystem(&taps);
    engine.Quit();
    engine::Prefs::Close();
    engine.RemoveSystem(&physics);
  }
  engine::Audio::Shutdown();
  return status;
}
