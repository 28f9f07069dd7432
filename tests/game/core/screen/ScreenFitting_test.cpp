/*
 * Checks how camera components adapt to the window shape. A case sets the screen size first, so
 * that it is in force when the component applies itself, then builds a fresh object, adds one
 * component and compares the camera or transform with a table value. The object is destroyed and a
 * frame run before the next case.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/screen/CameraAdjustSize.h"
#include "game/core/screen/CameraSetting.h"
#include "game/core/screen/SceneCameraSetting.h"
#include "support/EngineFixture.h"

namespace {

class ScreenFittingTest : public EngineTest {
 protected:
  // The screen size outlives the test object, so it is reset here; otherwise later tests would
  // inherit the last case's size.
  ~ScreenFittingTest() override { engine::Screen::Reset(); }
};

TEST_F(ScreenFittingTest, OrthographicSizeFollowsTheProportionTable) {
  struct Case {
    int w, h;
    float size;
  };
  const Case cases[] = {
      {1250, 1000, 5.46f}, {1334, 1000, 4.98f}, {1500, 1000, 4.4f},  {1600, 1000, 4.14f}, {1670, 1000, 3.84f},
      {1920, 1080, 3.6f},  {2000, 1000, 3.63f}, {2070, 1000, 3.62f}, {2400, 1080, 3.66f}, {2104, 1000, 3.6f},
      {2111, 1000, 3.66f}, {1080, 1920, 3.6f},  {1400, 1000, 3.6f},  {1000, 1000, 3.6f},
  };
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    auto* go = engine::GameObject::Create("UICamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    go->AddComponent<CameraAdjustSize>();
    // Read with no Frame() in between: the size must already be applied when AddComponent returns.
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.size) << c.w << "x" << c.h;
    EXPECT_EQ(go->scene(), &engine_.scenes().persistent()) << "kept across scene loads";
    engine::Destroy(go);
    Frame();
  }
}

TEST_F(ScreenFittingTest, FieldOfViewGrowsWithTallerScreens) {
  struct Case {
    int w, h;
    float fov;
  };
  // The expected angles lie on one line over height / width, 22.5 degrees per unit: 2160 / 1080 =
  // 2.0 gives 75 + (2.0 - 1.778) * 22.5 = 80.
  const Case cases[] = {
      {1080, 1920, 75.0f},  // 16:9
      {1080, 2400, 85.0f},  // 20:9
      {1080, 2160, 80.0f},  // 18:9, halfway
      {1536, 2048, 65.0f},  // 4:3 tablet, below the design ratio
  };
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    auto* go = engine::GameObject::Create("Cam");
    auto* cam = go->AddComponent<engine::Camera>();
    go->AddComponent<CameraSetting>();
    Frame();  // the setting applies at Start
    EXPECT_NEAR(cam->fieldOfView, c.fov, 0.01f) << c.w << "x" << c.h;
    EXPECT_EQ(CameraSetting::camera.get(), cam);
    engine::Destroy(go);
    Frame();
  }
}

TEST_F(ScreenFittingTest, SceneCameraPositionScalesWithTheRatio) {
  struct Case {
    int w, h;
    float factor;
  };
  // With factor 0.65 the position (2, 10, -8) becomes (1.3, 6.5, -5.2): all three axes scale and
  // keep their sign.
  const Case cases[] = {{1080, 2400, 1.0f}, {1080, 1920, 0.65f}};
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    auto* go = engine::GameObject::Create("SceneCam");
    go->transform().SetLocalPosition({2.0f, 10.0f, -8.0f});
    go->AddComponent<SceneCameraSetting>();
    Frame();
    const glm::vec3 p = go->transform().localPosition();
    EXPECT_NEAR(p.x, 2.0f * c.factor, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f * c.factor, 1e-4f);
    EXPECT_NEAR(p.z, -8.0f * c.factor, 1e-4f);
    engine::Destroy(go);
    Frame();
  }
}

}  // namespace
