// The shadow map is kept while no caster moves and redrawn as soon as one does: a still scene
// skips the depth pass, and a moved object never leaves its old shadow behind.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"

#include "RenderTest.h"

namespace {

// Averages the three channels (0 to 255) of the pixel where a world point lands. The point must be
// in the camera's view, as nothing here clamps the pixel position.
float Brightness(const engine::Capture& c, const engine::Camera& camera, glm::vec3 world) {
  const glm::ivec3 p = ScreenPixel(c, glm::vec2(camera.WorldToScreenPoint(world)));
  return static_cast<float>(p.r + p.g + p.b) / 3.0f;
}

TEST(ShadowMapReuse, StillScenesKeepTheMapAndAMovedCasterTakesItsShadowAlong) {
  std::string error;
  auto window = TestWindow(error);
  ASSERT_TRUE(window) << error;
  engine::Capture capture;
  {
    // The inner scope ends the engine, window system and renderer before window.reset() below,
    // since the window system is built on that window.
    engine::Engine engine;
    engine::WindowSystem windowSystem(*window);
    engine::SceneRenderer renderer;
    engine.AddSystem(&windowSystem);
    // Set before a tick to capture that one frame; the callback clears it, so later ticks leave
    // the picture alone.
    bool want = false;
    windowSystem.SetAfterRender([&](const engine::RenderContext& ctx) {
      if (want) capture = engine::CaptureGameView(ctx), want = false;
    });

    engine::LightingSettings& light = engine::LightingSettings::Get();
    light = {};
    light.direction = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));  // shadows fall towards +x
    light.shadowRadius = 8.0f;
    light.shadowStrength = 0.8f;
    auto* camGo = engine::GameObject::Create("Camera");
    camGo->transform().SetPosition({0.0f, 14.0f, 0.0f});
    camGo->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = camGo->AddComponent<engine::Camera>();
    engine::Material grey;
    grey.color = glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    auto* floor = engine::GameObject::Create("Floor");
    // With the floor casting nothing, the cube is the only caster.
    floor->AddComponent<engine::MeshRenderer>(engine::Primitives::Plane(16.0f, 16.0f), grey)->castShadows = false;
    auto* cube = engine::GameObject::Create("Cube");
    cube->transform().SetPosition({0.0f, 1.5f, 0.0f});
    cube->AddComponent<engine::MeshRenderer>(engine::Primitives::Cube({1.0f, 1.0f, 1.0f}), grey);

    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(renderer.stats().shadowRedrawn) << "the first frame draws the map";
    // Captured on the second tick, so the shadow measured below comes from a frame that reused the
    // map.
    want = true;
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(renderer.stats().shadowRedrawn) << "nothing moved";
    // The light falls at 45 degrees, so a point at height y lands y further along x. The cube
    // spans x -0.5 to 0.5 and y 1 to 2, so its shadow covers x 0.5 to 2.5, with 1.5 in the middle.
    const glm::vec3 shadowSpot{1.5f, 0.0f, 0.0f}, litSpot{-3.0f, 0.0f, 0.0f};
    const float shadowed = Brightness(capture, *camera, shadowSpot), lit = Brightness(capture, *camera, litSpot);
    EXPECT_LT(shadowed, lit - 30.0f) << "the cube's shadow lies beside it";

    // Moving along z, across the light, shifts the shadow by the same 4 units and leaves its x
    // range alone.
    cube->transform().SetPosition({0.0f, 1.5f, 4.0f});
    want = true;
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(renderer.stats().shadowRedrawn) << "a caster moved";
    EXPECT_NEAR(Brightness(capture, *camera, shadowSpot), lit, 3.0f) << "the old shadow is gone";
    EXPECT_LT(Brightness(capture, *camera, shadowSpot + glm::vec3(0.0f, 0.0f, 4.0f)), lit - 30.0f);
    engine.RemoveSystem(&windowSystem);
  }
  // The settings are shared by the whole process, so they go back to defaults for later tests.
  engine::LightingSettings::Get() = {};
  window.reset();
}

}  // namespace
