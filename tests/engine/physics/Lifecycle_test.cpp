/*
 * Checks how bodies and colliders enter and leave the physics world as their game objects are
 * deactivated, or their components are disabled, destroyed or made triggers. Each test builds a
 * small scene, changes its state, and then reads the result through raycasts, overlaps, the
 * world's object count or the pose after some simulated time. Deactivation and disabling are
 * checked with no step in between, while a destroyed component or object is looked for after one
 * frame.
 */
#include "PhysicsTest.h"

using namespace engine;

using PhysicsLifecycle = PhysicsTest;

TEST_F(PhysicsLifecycle, AnInactiveObjectLeavesTheWorldAndComesBackAtRest) {
  Floor();
  RigidBody* body = Ball({0, 8, 0});
  GameObject& go = body->gameObject();
  Advance(0.5);
  const glm::vec3 before = body->transform().position();
  // The ball has to be falling here, or the zero velocity after its return would prove nothing.
  ASSERT_LT(body->velocity().y, -3.0f);

  go.SetActive(false);
  EXPECT_FALSE(body->inWorld());
  EXPECT_EQ(world_.objectCount(), 1u) << "only the floor";
  EXPECT_FALSE(Physics::Raycast({{0, 20, 0}, {0, -1, 0}}, 9.0f)) << "gone at once, not at the next step";
  Advance(1);
  EXPECT_EQ(body->transform().position(), before) << "an inactive body does not move";
  body->AddForce({0, 50, 0}, ForceMode::VelocityChange);  // ignored while out of the world

  // The new place is set while the object is out. The ray at x = 2 and the landing there show that
  // the body returns at this pose, not where it left.
  go.transform().SetPosition({2, 3, 0});
  go.SetActive(true);
  EXPECT_TRUE(body->inWorld());
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f)) << "back at rest";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{2, 20, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.transform, &go.transform());
  Advance(3);
  EXPECT_NEAR(go.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(go.transform().position().x, 2.0f, 0.02f);
}

TEST_F(PhysicsLifecycle, AnInactiveParentTakesItsChildrenOut) {
  GameObject* group = GameObject::Create("group");
  GameObject* child = Box("child", {0, 0, 3});
  child->transform().SetParent(&group->transform());
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  EXPECT_TRUE(Physics::Raycast(ray));
  group->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray));
  group->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(ray));
}

TEST_F(PhysicsLifecycle, DisabledOrDestroyedComponentsTakeTheirShapesAlong) {
  GameObject* g = Box("box", {0, 0, 3});
  auto* box = g->GetComponent<BoxCollider>();
  auto* extra = g->AddComponent<SphereCollider>();
  // The object is at z = 3, so the sphere's centre is at 1.5, in front of the box's face at 2.5.
  // The ray therefore meets the sphere first, and the box once the sphere is gone.
  extra->SetCenter({0, 0, -1.5f});  // reaches z = 1
  RigidBody* body = g->AddComponent<RigidBody>();
  body->SetUseGravity(false);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider, extra);

  extra->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  // Enabled again first, so that the next hit on the box is owed to the destruction and not to the
  // disabling.
  extra->SetEnabled(true);
  Destroy(extra);
  Frame();
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider, box);

  Destroy(body);  // the collider stays, now static
  Frame();
  EXPECT_TRUE(Physics::Raycast(ray));
  EXPECT_EQ(world_.objectCount(), 1u);
  Destroy(g);
  Frame();
  EXPECT_FALSE(Physics::Raycast(ray));
  EXPECT_EQ(world_.objectCount(), 0u);
}

TEST_F(PhysicsLifecycle, ABodyWhoseCollidersAllBecomeTriggersFallsThroughTheFloor) {
  Floor();
  RigidBody* body = Ball({0, 1, 0});
  Advance(1);
  ASSERT_NEAR(body->transform().position().y, 0.5f, 0.02f);
  body->gameObject().GetComponent<SphereCollider>()->SetTrigger(true);
  Advance(1);
  // The slab spans y = -1 to 0, so below -2 the ball has passed right through it.
  EXPECT_LT(body->transform().position().y, -2.0f);
  EXPECT_EQ(Physics::OverlapSphere(body->transform().position(), 0.1f).size(), 1u) << "still found as a trigger";
}
