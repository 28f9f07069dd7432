// A bare frame draws what the game's frame draws, where it draws it, as texture times colour:
// no light, no shadow, no outline, and the interface on top.
#include <cmath>
#include <cstdlib>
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
#include "engine/render/RenderPipeline.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

#include "RenderTest.h"

namespace {

using Rgb = glm::ivec3;

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }
int Brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

TEST(BareDraw, DrawsTheSameTexturedPixelsWithoutLightShadowOrOutline) {
  std::string error;
  auto window = TestWindow(error);
  ASSERT_TRUE(window) << error;
  engine::Capture normal, bare;
  // The interface's pages live in the GL context that made them: an earlier test's are gone with
  // its window.
  engine::ui::SpriteAtlas::Instance() = engine::ui::SpriteAtlas();
  {
    engine::Engine engine;
    engine::WindowSystem windowSystem(*window);
    engine::SceneRenderer sceneRenderer;
    engine::ui::CanvasRenderer canvasRenderer;
    engine.AddSystem(&windowSystem);
    engine::Capture* into = nullptr;
    windowSystem.SetAfterRender([&](const engine::RenderContext& ctx) {
      if (into) *into = engine::CaptureGameView(ctx), into = nullptr;
    });

    engine::LightingSettings& light = engine::LightingSettings::Get();
    light = {};
    light.direction = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));  // shadows fall towards +x
    light.shadowRadius = 8.0f;
    light.shadowStrength = 0.8f;
    engine::OutlineSettings::Get().color = {1.0f, 0.0f, 1.0f, 1.0f};
    auto* camGo = engine::GameObject::Create("Camera");
    camGo->transform().SetPosition({0.0f, 14.0f, 0.0f});
    camGo->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = camGo->AddComponent<engine::Camera>();

    // A floor of two colours in a checker, tinted, and a plain highlighted cube over it.
    const std::uint8_t checker[] = {240, 200, 40, 255, 40, 120, 240, 255, 40, 120, 240, 255, 240, 200, 40, 255};
    engine::Material floorLook;
    floorLook.texture = engine::gl::Texture::FromRGBA(2, 2, checker, false);
    floorLook.texture->SetFilter(engine::gl::Texture::Filter::Nearest);
    floorLook.color = {1.0f, 0.5f, 1.0f, 1.0f};
    const Rgb tintedA{240, 100, 40}, tintedB{40, 60, 240};  // the texels times the tint
    auto* floor = engine::GameObject::Create("Floor");
    floor->AddComponent<engine::MeshRenderer>(engine::Primitives::Plane(16.0f, 16.0f), floorLook)->castShadows = false;
    engine::Material cubeLook;
    cubeLook.color = {0.6f, 0.4f, 0.2f, 1.0f};
    auto* cube = engine::GameObject::Create("Cube");
    cube->SetLayer(engine::kLayerHighlight);
    cube->transform().SetPosition({0.0f, 1.5f, 0.0f});
    cube->AddComponent<engine::MeshRenderer>(engine::Primitives::Cube({1.0f, 1.0f, 1.0f}), cubeLook);

    // An interface box at the left edge, beside the floor's sampled points.
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::ui::RectTransform>();
    auto* canvas = canvasGo->AddComponent<engine::ui::Canvas>();
    auto* boxGo = engine::GameObject::Create("Box", &canvasGo->transform());
    auto* box = boxGo->AddComponent<engine::ui::RectTransform>();
    box->anchoredPosition = {-480.0f, 0.0f};
    box->sizeDelta = {60.0f, 60.0f};
    boxGo->AddComponent<engine::ui::Image>()->color = {0.2f, 0.8f, 0.4f, 1.0f};

    engine.Tick(1.0f / 60.0f);
    into = &normal;
    engine.Tick(1.0f / 60.0f);
    engine::RenderPipeline::SetBareDraw(true);
    into = &bare;
    engine.Tick(1.0f / 60.0f);
    engine::RenderPipeline::SetBareDraw(false);
    EXPECT_FALSE(sceneRenderer.stats().shadowRedrawn);
    ASSERT_EQ(bare.width, normal.width);
    ASSERT_EQ(bare.height, normal.height);

    // Over the floor, between the checker's edges: the bare frame shows exactly texel times tint,
    // and the same texel as the lit frame at every point.
    auto screen = [&](float x, float z) { return glm::vec2(camera->WorldToScreenPoint({x, 0.0f, z})); };
    int seenA = 0, seenB = 0;
    for (float x = -3.5f; x <= 3.5f; x += 1.0f)  // the narrow view's width
      for (float z = -6.5f; z <= 6.5f; z += 1.0f) {
        if (std::abs(x) < 1.0f && std::abs(z) < 1.0f) continue;  // under the cube
        const Rgb b = ScreenPixel(bare, screen(x, z)), n = ScreenPixel(normal, screen(x, z));
        const bool isA = Near(b, tintedA);
        EXPECT_TRUE(isA || Near(b, tintedB)) << "at " << x << "," << z << ": " << b.r << " " << b.g << " " << b.b;
        EXPECT_EQ(isA, n.r > n.b) << "the lit frame shows the other texel at " << x << "," << z;
        (isA ? seenA : seenB)++;
      }
    EXPECT_GT(seenA, 40);
    EXPECT_GT(seenB, 40);

    // The cube's shadow darkens the lit frame only.
    const glm::vec2 shaded = screen(1.5f, 0.25f), open = screen(3.5f, 0.25f);
    EXPECT_LT(Brightness(ScreenPixel(normal, shaded)), Brightness(ScreenPixel(normal, open)) - 30);
    EXPECT_TRUE(Near(ScreenPixel(bare, shaded), ScreenPixel(bare, open)));

    // The plain cube is its colour through the white stand-in texture.
    const glm::vec2 top = glm::vec2(camera->WorldToScreenPoint({0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near(ScreenPixel(bare, top), Rgb(153, 102, 51)));

    // The outline rings the highlighted cube in the lit frame only.
    auto outlined = [](const engine::Capture& c) {
      int n = 0;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          const std::uint8_t* p = c.At(x, y);
          n += p[0] >= 250 && p[1] <= 4 && p[2] >= 250;
        }
      return n;
    };
    EXPECT_GT(outlined(normal), 100);
    EXPECT_EQ(outlined(bare), 0);

    // The interface is drawn over both.
    const glm::vec2 boxAt = canvas->CanvasToScreen(box->worldRect().center());
    EXPECT_TRUE(Near(ScreenPixel(normal, boxAt), Rgb(51, 204, 102)));
    EXPECT_TRUE(Near(ScreenPixel(bare, boxAt), Rgb(51, 204, 102)));
    engine.RemoveSystem(&windowSystem);
  }
  engine::LightingSettings::Get() = {};
  engine::OutlineSettings::Get() = {};
  window.reset();
}

}  // namespace
