/*
 * Checks the camera's mapping between world, viewport and screen points, its picking rays and the
 * choice of the main camera. Points are mostly placed from known view geometry, so the expected
 * values do not come from the camera's own projection. The picking test closes the loop by
 * projecting a target, casting a ray back through that pixel and asking physics what it hits.
 * Looped cases destroy their objects and run a frame before the next case starts.
 */
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::GameObject;

class CameraTest : public EngineTest {
 protected:
  // Screen's size is static, so it is reset on both sides of each test to keep one test's size out
  // of the next.
  CameraTest() { engine::Screen::Reset(); }
  ~CameraTest() override { engine::Screen::Reset(); }

  // Sets the lens values for both projections, whichever is used: 60 degrees is the full vertical
  // angle and 5 is half the orthographic height.
  Camera* MakeCamera(glm::vec3 pos, glm::vec3 euler, bool ortho = false) {
    auto* go = GameObject::Create("Cam");
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = ortho;
    cam->fieldOfView = 60.0f;
    cam->orthographicSize = 5.0f;
    return cam;
  }
};

TEST_F(CameraTest, ViewportCornersMatchTheFrustum) {
  engine::Screen::SetSize(1080, 1920);
  struct Case {
    bool ortho;
    glm::vec3 local;  // in the camera's frame: x right, y up, z forward
    glm::vec3 expected;
  };
  const float d = 10.0f;
  // Half of 60 degrees gives 10 * tan(30) = 5.77 units up, and times the aspect 0.5625 gives 3.25
  // units sideways.
  const float halfH = d * std::tan(glm::radians(30.0f));
  const float aspect = 1080.0f / 1920.0f;
  // The expected z is the distance along the view in world units, not a normalised depth. In the
  // orthographic rows the edges stay at 5 and 2.8125 units whether the depth is 3 or 40.
  const Case cases[] = {
      {false, {0, 0, d}, {0.5f, 0.5f, d}},
      {false, {0, halfH, d}, {0.5f, 1.0f, d}},
      {false, {halfH * aspect, 0, d}, {1.0f, 0.5f, d}},
      {false, {-halfH * aspect, -halfH, d}, {0.0f, 0.0f, d}},
      {true, {0, 5, 3}, {0.5f, 1.0f, 3}},
      {true, {5 * aspect, -5, 40}, {1.0f, 0.0f, 40}},
  };
  for (const Case& c : cases) {
    Camera* cam = MakeCamera({1, 2, 3}, {20, 35, 0}, c.ortho);
    const engine::Transform& t = cam->transform();
    // Built from the camera's own axes, so the expected viewport point holds for any position and
    // rotation.
    const glm::vec3 world = t.position() + t.right() * c.local.x + t.up() * c.local.y + t.forward() * c.local.z;
    const glm::vec3 vp = cam->WorldToViewportPoint(world);
    EXPECT_NEAR(vp.x, c.expected.x, 1e-4f) << "ortho " << c.ortho << " local " << c.local.x << "," << c.local.y;
    EXPECT_NEAR(vp.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(vp.z, c.expected.z, 1e-4f);
    const glm::vec3 sp = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(sp.x, c.expected.x * 1080.0f, 0.05f);
    // No flip: the top of the view, y = 1, maps to 1920, so screen y grows upwards.
    EXPECT_NEAR(sp.y, c.expected.y * 1920.0f, 0.05f);
    // And back again.
    const glm::vec3 back = cam->ViewportToWorldPoint(vp);
    EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
    engine::Destroy(&cam->gameObject());
    Frame();
  }
}

TEST_F(CameraTest, RayThroughAScreenPointHitsTheObjectDrawnThere) {
  engine::PhysicsWorld world;
  // Registered so that Frame brings the new colliders into the world. It is removed at the end
  // because world is a local that dies before engine_.
  engine_.AddSystem(&world);
  engine::Screen::SetSize(540, 960);
  struct Case {
    bool ortho;
    glm::vec3 camPos, camEuler, target;
  };
  const Case cases[] = {
      {false, {0, 17, -15}, {50, 0, 0}, {2.5f, 0.5f, 3.0f}},
      {false, {0, 17, -15}, {50, 0, 0}, {-4.0f, 1.0f, -2.0f}},
      {false, {5, 3, -8}, {10, -30, 0}, {1.0f, 2.0f, 2.0f}},
      {true, {0, 20, 0}, {90, 0, 0}, {-2.0f, 0.0f, 3.5f}},
  };
  for (const Case& c : cases) {
    Camera* cam = MakeCamera(c.camPos, c.camEuler, c.ortho);
    auto* target = GameObject::Create("Target");
    target->transform().SetPosition(c.target);
    target->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    auto* decoy = GameObject::Create("Decoy");
    // At 1.5 units apart, two spheres of radius 0.4 leave a gap of 0.7, so a ray that strays
    // sideways can hit the wrong one.
    decoy->transform().SetPosition(c.target + glm::vec3(1.5f, 0, 0));
    decoy->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    Frame();

    const glm::vec3 sp = cam->WorldToScreenPoint(c.target);
    // A point behind the camera would also project somewhere, so the target must be in front for
    // the ray to mean anything.
    ASSERT_GT(sp.z, 0.0f);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec2(sp)), hit, 500.0f));
    EXPECT_EQ(hit.transform, &target->transform());
    // A point 60 pixels to one side of the target misses it.
    const engine::Ray off = cam->ScreenPointToRay(glm::vec2(sp) + glm::vec2(0.0f, 60.0f));
    EXPECT_FALSE(engine::Physics::Raycast(off, hit, 500.0f) && hit.transform == &target->transform());
    for (GameObject* go : {&cam->gameObject(), target, decoy}) engine::Destroy(go);
    Frame();
  }
  engine_.RemoveSystem(&world);
}

TEST_F(CameraTest, ScreenRightIsTheCamerasRight) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 90, 0});  // looks along +x; its right is -z
  EXPECT_GT(cam->WorldToViewportPoint({5, 0, -1}).x, 0.5f);
  EXPECT_LT(cam->WorldToViewportPoint({5, 0, 1}).x, 0.5f);
  EXPECT_GT(cam->WorldToViewportPoint({5, 1, 0}).y, 0.5f);
  EXPECT_LT(cam->WorldToViewportPoint({-5, 0, 0}).z, 0.0f);  // behind
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAlongTheView) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->nearClipPlane = 0.5f;
  // The middle of the screen lies on the camera's axis, so the ray should start at z = 0.5 and run
  // straight along +z.
  const engine::Ray r = cam->ScreenPointToRay({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
  EXPECT_NEAR(r.origin.z, 0.5f, 1e-4f);
  EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
  // With no tag and equal depths, the camera made first is chosen.
  EXPECT_EQ(Camera::main(), a);
  b->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  // An inactive camera is passed over despite its tag.
  b->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  a->depth = 5;
  b->gameObject().SetActive(true);
  b->depth = -1;
  const auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  // Ordered by depth, lowest first: b at -1 precedes a at 5, although a was created earlier.
  EXPECT_EQ(all[0], b);
}

}  // namespace
