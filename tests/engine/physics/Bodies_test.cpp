/*
 * Builds small scenes from the engine's components, lets simulated time pass and checks the
 * heights, positions and velocities that result. Advance and Frame run the simulation between
 * changes, while queries and velocity reads made without a frame in between check that a change
 * takes effect at once. Expected heights rely on a floor whose top is at y = 0, so a resting
 * body's origin sits as high as its lowest point is below it.
 */
#include <functional>
#include <string>

#include "PhysicsTest.h"

using namespace engine;

namespace {

struct RestCase {
  std::string name;
  // Runs after the object is placed and before its RigidBody is added, so it can add the collider
  // and also change the scale.
  std::function<void(GameObject*)> build;
  float restY;  // expected height of the origin at rest
  float tolerance;
};

}  // namespace

using PhysicsBodies = PhysicsTest;

// The cases fall together from y = 3, spaced 5 apart along x from -15 to 20, so that none lands on
// another.
TEST_F(PhysicsBodies, EveryColliderKindFallsAndRestsOnTheFloorAtItsSize) {
  const RestCase cases[] = {
      {"box",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->SetSize({1, 0.6f, 1});
       },
       0.3f, 0.02f},
      {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(0.4f); }, 0.4f, 0.02f},
      {"capsule lying",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         // Lying along X it rests on its side, so the radius of 0.25 sets the height and not half
         // the length, 0.75.
         c->SetRadius(0.25f), c->SetHeight(1.5f), c->SetDirection(ColliderAxis::X);
       },
       0.25f, 0.02f},
      {"disc", [](GameObject* g) { g->AddComponent<CylinderCollider>()->SetHeight(0.2f); }, 0.1f, 0.02f},
      // Rounding the rim keeps the faces where they were.
      {"token",
       [](GameObject* g) {
         auto* c = g->AddComponent<CylinderCollider>();
         c->SetHeight(0.4f), c->SetRoundedRim(true);
       },
       0.2f, 0.02f},
      // The hull's margin sits outside its points (a few hundredths here).
      {"hull",
       [](GameObject* g) {
         std::vector<glm::vec3> pts;
         // The three low bits of i pick the signs of x, y and z, giving the corners of a unit
         // cube: i = 5 gives (0.5, -0.5, 0.5).
         for (int i = 0; i < 8; ++i) pts.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
         g->AddComponent<ConvexHullCollider>()->SetPoints(pts);
       },
       0.52f, 0.03f},
      {"scaled box",
       [](GameObject* g) {
         g->transform().SetLocalScale(glm::vec3(2.0f));
         g->AddComponent<BoxCollider>();
       },
       1.0f, 0.02f},
      {"offset centre",
       [](GameObject* g) {
         // Raising the box by half its height puts its bottom at the origin, which therefore comes
         // to rest at floor level.
         g->AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
       },
       0.0f, 0.02f},
  };
  Floor();
  std::vector<std::pair<const RestCase*, GameObject*>> objects;
  float x = -15;
  for (const RestCase& c : cases) {
    GameObject* g = GameObject::Create(c.name);
    g->transform().SetPosition({x, 3, 0});
    x += 5;
    c.build(g);
    g->AddComponent<RigidBody>();
    objects.emplace_back(&c, g);
  }
  Advance(4);
  for (auto [c, g] : objects) {
    EXPECT_NEAR(g->transform().position().y, c->restY, c->tolerance) << c->name;
    EXPECT_LT(glm::length(g->GetComponent<RigidBody>()->velocity()), 0.05f) << c->name;
  }
  Advance(4);
  EXPECT_EQ(world_.awakeCount(), 0u) << "a settled heap goes to sleep";
}

TEST_F(PhysicsBodies, KinematicBodiesFollowTheirTransformAndFallAgainFromRestWhenDynamic) {
  Floor();
  RigidBody* body = Ball({0, 5, 0});
  Advance(0.5);
  const float fallen = body->transform().position().y;
  EXPECT_LT(fallen, 4.0f);
  EXPECT_LT(body->velocity().y, -3.0f);

  body->SetKinematic(true);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  Advance(1);
  EXPECT_FLOAT_EQ(body->transform().position().y, fallen) << "gravity no longer moves it";
  body->transform().SetPosition({3, 2, 0});
  RaycastHit hit;
  // No frame runs between the move and the ray, so the query itself has to see the new pose. The
  // ball's top is at 2 + 0.5 = 2.5.
  ASSERT_TRUE(Physics::Raycast({{3, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.transform, &body->transform());
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

  body->SetKinematic(false);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  Frame();
  // Before the switch it fell faster than 3, so a speed under 0.5 after one frame shows that the
  // old velocity did not come back.
  EXPECT_GT(body->velocity().y, -0.5f) << "starts from rest";
  EXPECT_LT(body->transform().position().y, 2.0f);
  Advance(3);
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(body->transform().position().x, 3.0f, 0.02f);
}

TEST_F(PhysicsBodies, AKinematicPusherMovesDynamicBodiesOutOfTheWay) {
  Floor();
  RigidBody* ball = Ball({0, 0.5f, 0});
  GameObject* pusher = Box("pusher", {-3, 0.5f, 0});
  pusher->AddComponent<RigidBody>()->SetKinematic(true);
  Advance(1);  // the ball settles where it is
  for (int i = 0; i < 120; ++i) {
    pusher->transform().SetPosition({-3 + 4.0f * float(i) / 120.0f, 0.5f, 0});
    Frame();
  }
  // The box ends at x = -3 + 4 * 119 / 120, about 0.97, which puts a touching ball's centre near
  // 1.97; the limit leaves room for slack.
  EXPECT_GT(ball->transform().position().x, 1.4f) << "pushed ahead of the box";
}

TEST_F(PhysicsBodies, VelocityChangeIgnoresMassAndImpulseDoesNot) {
  // Without gravity the velocity stays nearly constant, so the distance covered in one second
  // should match it.
  Physics::SetGravity({0, 0, 0});
  RigidBody* light = Ball({0, 0, 0});
  RigidBody* heavy = Ball({5, 0, 0});
  heavy->SetMass(4);
  light->AddForce({0, -20, 0}, ForceMode::VelocityChange);
  heavy->AddForce({0, -20, 0}, ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(heavy->velocity().y, -20.0f);
  heavy->SetVelocity({0, 0, 0});
  heavy->AddForce({0, -20, 0}, ForceMode::Impulse);
  // An impulse is divided by the mass: 20 / 4 = 5.
  EXPECT_FLOAT_EQ(heavy->velocity().y, -5.0f);
  Advance(1);
  EXPECT_NEAR(light->transform().position().y, -20.0f, 0.5f);
  EXPECT_NEAR(heavy->transform().position().y, -5.0f, 0.2f);
}

TEST_F(PhysicsBodies, UseGravityOffFloats) {
  RigidBody* floating = Ball({0, 5, 0});
  floating->SetUseGravity(false);
  RigidBody* falling = Ball({3, 5, 0});
  Advance(1);
  EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);
  EXPECT_LT(falling->transform().position().y, 1.0f);
}

TEST_F(PhysicsBodies, PlacingADynamicBodyTeleportsItAndChildPosesAreWorldPoses) {
  Floor();
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalScale(glm::vec3(0.5f));
  RigidBody* body = Ball({0, 0, 0});
  body->transform().SetParent(&parent->transform(), false);
  body->transform().SetLocalPosition({0, 8, 0});  // world (10, 4, 0), radius 0.25
  Advance(3);
  EXPECT_NEAR(body->transform().position().x, 10.0f, 0.02f);
  EXPECT_NEAR(body->transform().position().y, 0.25f, 0.02f) << "collider shrinks with the parent's scale";
  // The local height is the world height over the parent's scale, 0.25 / 0.5, and its tolerance
  // doubles likewise.
  EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 0.04f);

  body->transform().SetPosition({-4, 6, 2});
  Frame();
  EXPECT_NEAR(body->transform().position().x, -4.0f, 0.01f);
  EXPECT_GT(body->transform().position().y, 5.9f);
  Advance(3);
  EXPECT_NEAR(body->transform().position().y, 0.25f, 0.02f);
}

// Several times its own size in a step, against something thinner than itself.
TEST_F(PhysicsBodies, AFastBodyDoesNotTunnelThroughAThinFloorOrWall) {
  Box("thin floor", {0, -0.05f, 0}, {10, 0.1f, 10});
  Box("thin wall", {3, 1, 0}, {0.1f, 2, 10});
  RigidBody* ball = Ball({0, 3, 0}, 0.1f);
  // At 60 steps a second this is about 1.17 per step, against a ball 0.2 across and a floor 0.1
  // thick.
  ball->AddForce({0, -70, 0}, ForceMode::VelocityChange);
  // A token thrown flat along the floor, as the fan throws one at the box's wall.
  GameObject* token = GameObject::Create("token");
  token->transform().SetPosition({-2.2f, 0.3f, 2});
  auto* rim = token->AddComponent<CylinderCollider>();
  rim->SetRadius(0.3f), rim->SetHeight(0.2f), rim->SetRoundedRim(true);
  auto* thrown = token->AddComponent<RigidBody>();
  thrown->AddForce({70, 0, 0}, ForceMode::VelocityChange);
  Advance(2);
  EXPECT_GT(ball->transform().position().y, 0.0f);
  EXPECT_LT(token->transform().position().x, 3.0f);
  EXPECT_GT(token->transform().position().y, 0.0f);
}

// With nothing dynamic the world leaves Bullet unstepped; moves made meanwhile still reach
// queries, and a body that turns up later is not struck by the distance covered in that time.
TEST_F(PhysicsBodies, KinematicMovesWhileNothingIsDynamicNeitherGetLostNorPushLater) {
  Floor();
  GameObject* holder = GameObject::Create("holder");
  GameObject* pusher = Box("pusher", {0, 0, 0});
  pusher->transform().SetParent(&holder->transform(), false);
  pusher->transform().SetLocalPosition({0, 0.5f, 0});
  pusher->AddComponent<RigidBody>()->SetKinematic(true);
  // Moves the pusher through its parent, to world (-6, 0.5, 0), while its own local position stays
  // the same.
  holder->transform().SetPosition({-6, 0, 0});
  Advance(0.5);
  EXPECT_EQ(world_.awakeCount(), 0u);
  holder->transform().SetPosition({0, 0, 0});  // one jump of 6 while idle
  Frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.transform, &pusher->transform());

  RigidBody* ball = Ball({1.01f, 0.5f, 0});  // resting against the pusher's side
  // The pusher reaches x = 0.5 and the ball's near side starts at 0.51. Were the idle jump turned
  // into a velocity, the pusher would strike the ball here.
  Advance(1);
  EXPECT_NEAR(ball->transform().position().x, 1.01f, 0.05f) << "no push from the idle jump";
}
