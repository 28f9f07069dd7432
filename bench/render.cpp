// Frame time of the windowed showcase under the machine's GL (Mesa's software GL here):
// 150 tokens, the showcase canvas plus a full-view panel, at phone and double resolution.
// Needs a display (scripts/test and the CI start Xvfb). Figures: median and p99 over 600 frames.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/Assets.h"
#include "content/showcase/ShowcaseScene.h"
#include "content/showcase/TokenArt.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/Lighting.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GL.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include <cstdlib>

namespace {

// Scans /proc/self/status word by word for the VmRSS key, whose value is in kB: 204800 kB comes
// back as 200. Gives 0 where the file or the key is missing, as on systems without procfs.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    // Drops the rest of an unwanted line, so the next read starts at a key and not at a value.
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// Takes the samples by value, so sorting leaves the caller's order alone. The index is p times the
// count, cut to the last element: of 600 samples, 0.99 picks index 594, with five above it, and p
// = 1 picks the largest. No samples give 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i =
      static_cast<std::size_t>(std::min<double>(static_cast<double>(v.size() - 1), p * static_cast<double>(v.size())));
  return v[i];
}

void ShowcaseFrames(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  engine::SetAssetsDir(content::AssetsDir());
  engine::Random::Seed(150);
  engine::Audio::Init(true);
  engine::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.vsync = false;
  std::string error;
  auto window = engine::Window::Create(wo, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> frameMs, renderMs;
  double rss = 0;
  {
    // This scope ends before window.reset() below, so the renderers, the systems and the engine
    // are all destroyed while the window still exists.
    engine::Engine engine;
    engine::PhysicsWorld physics;
    engine::WindowSystem windowSystem(*window);
    windowSystem.SetFinishEachFrame(true);  // count the GL work in the frame it belongs to
    engine::EventSystem events;
    engine::SceneRenderer scene;
    engine::ui::CanvasRenderer canvas;
    engine.AddSystem(&physics);
    engine.AddSystem(&windowSystem);
    engine.AddSystem(&events);
    content::ShowcaseOptions options;
    options.objectCount = 150;
    options.fullCanvas = !std::getenv("NOCANVAS");
    options.autoplay = true;
    content::ShowcaseScene::Register(options);
    engine.scenes().LoadScene(content::ShowcaseScene::kName);
    // One simulated second of warm-up, whose frames go into neither list.
    for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
    // These switches act after the warm-up, which still runs with shadows and the UI pass. Being
    // set is enough, even to an empty value.
    if (std::getenv("NOSHADOW")) engine::LightingSettings::Get().shadows = false;
    if (std::getenv("NOUI")) engine::RenderPipeline::RemovePass("ui");  // first uploads and the drop's start
    for (auto _ : state) {
      for (int i = 0; i < 600; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Tick(1.0f / 60.0f);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        renderMs.push_back(windowSystem.lastRenderSeconds() * 1000.0);
      }
    }
    // Read while the scene, the renderers and the window are still alive, so their memory counts.
    rss = ResidentMegabytes();
    state.counters["gl"] = 0;
    state.SetLabel(engine::gl::Describe());
    // The systems are locals declared after the engine and so die before it; removing them first
    // keeps it from holding pointers to destroyed objects.
    engine.RemoveSystem(&events);
    engine.RemoveSystem(&windowSystem);
    engine.RemoveSystem(&physics);
  }
  content::TokenArt::Get().Clear();
  window.reset();
  engine::Audio::Shutdown();
  state.counters.erase("gl");
  state.counters["frame_median_ms"] = Percentile(frameMs, 0.5);
  state.counters["frame_p99_ms"] = Percentile(frameMs, 0.99);
  state.counters["render_median_ms"] = Percentile(renderMs, 0.5);
  state.counters["render_p99_ms"] = Percentile(renderMs, 0.99);
  // The floor avoids a division by zero when there are no samples; a median of 4 ms gives 250.
  state.counters["fps_median"] = 1000.0 / std::max(1e-6, Percentile(frameMs, 0.5));
  state.counters["rss_MB"] = rss;
}

}  // namespace

// Arguments are width and height. The single iteration already holds the 600 timed frames, so the
// benchmark's own time is for the whole run and the counters give the cost per frame.
BENCHMARK(ShowcaseFrames)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);
