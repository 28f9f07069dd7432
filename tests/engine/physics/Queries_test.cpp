/*
 * Checks what raycasts and sphere overlaps report: which collider is found, where, at what
 * distance and with which normal. The scenes are built from static boxes, cylinders and compound
 * bodies whose expected hits can be worked out by hand. Layer masks and trigger options are varied
 * on the same ray or sphere, so that a changed answer comes from the filter alone. Queries run
 * straight after objects are created or moved, without a step. The last test uses the plain engine
 * fixture, since it needs a time before any physics world exists.
 */
#include <algorithm>

#include "PhysicsTest.h"

using namespace engine;

namespace {

// Compares the owning object and not the collider, so one hit on whichever collider the object has
// is enough.
bool Has(const std::vector<Collider*>& list, const GameObject* g) {
  return std::any_of(list.begin(), list.end(), [g](Collider* c) { return &c->gameObject() == g; });
}

}  // namespace

using PhysicsQueries = PhysicsTest;

TEST_F(PhysicsQueries, RaycastFindsTheNearestHitWithinTheLayerMaskAndDistance) {
  GameObject* near = Box("near", {0, 0, 2});
  GameObject* mid = Box("mid", {0, 0, 5});
  Box("far", {0, 0, 8});
  // Layer 8 is bit 1 << 8 in a mask. The masks below leave out that bit alone, then keep it alone,
  // then ask for a layer that no box is on.
  near->SetLayer(8);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.transform, &near->transform());
  EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
  // The unit box at z = 2 has its near face at 2 - 0.5 = 1.5.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.point - glm::vec3(0, 0, 1.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(hit.normal, glm::vec3(0, 0, -1)), 1.0f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, ~(1 << 8)));
  EXPECT_EQ(hit.transform, &mid->transform());
  ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, 1 << 8));
  EXPECT_EQ(hit.transform, &near->transform());
  EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::kInfinity, 1 << 3));

  EXPECT_FALSE(Physics::Raycast(ray, hit, 1.4f)) << "the nearest face is 1.5 away";
  EXPECT_TRUE(Physics::Raycast(ray, 1.6f));
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, -1}}, hit)) << "nothing behind the origin";
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 0}}, hit)) << "no direction, no hit";

  near->SetLayer(Physics::kIgnoreRaycastLayer);
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.transform, &mid->transform()) << "the default mask leaves out the ignore-raycast layer";
}

TEST_F(PhysicsQueries, TriggersAreSkippedByRaycastsUnlessAskedFor) {
  GameObject* trigger = Box("trigger", {0, 0, 2});
  GameObject* solid = Box("solid", {0, 0, 5});
  // The trigger stands in front of the solid box, so a ray that reports the solid one must have
  // passed through it.
  trigger->GetComponent<BoxCollider>()->SetTrigger(true);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.transform, &solid->transform());
  ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::kDefaultRaycastLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.transform, &trigger->transform());

  trigger->GetComponent<BoxCollider>()->SetTrigger(false);
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.transform, &trigger->transform()) << "solid again";
}

TEST_F(PhysicsQueries, AHitNamesTheColliderOfACompoundBodyThatWasStruck) {
  GameObject* g = GameObject::Create("pair");
  // The box spans x = -1.5 to -0.5 and the sphere 0.5 to 1.5, both on one body. The hit has to
  // name the struck part, as the object alone would not tell them apart.
  auto* left = g->AddComponent<BoxCollider>();
  left->SetCenter({-1, 0, 0});
  auto* right = g->AddComponent<SphereCollider>();
  right->SetCenter({1, 0, 0});
  g->AddComponent<RigidBody>()->SetUseGravity(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{1, 5, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.collider, right);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({{-1, 5, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.collider, left);
  EXPECT_FALSE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}, hit)) << "the gap between them";

  // This sphere spans x = 1.4 to 1.8 and so reaches only the sphere collider, which ends at 1.5.
  // The box on the same body must not be listed with it.
  auto found = Physics::OverlapSphere({1.6f, 0, 0}, 0.2f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], right);
}

// A token lying flat: radius 0.5, thickness 0.4, its rim rounded with Bullet's margin of 0.16
// around a core of radius 0.34 and half-height 0.04.
TEST_F(PhysicsQueries, RaysMeetARoundedCylinderOnItsFacesSideAndRim) {
  // Away from the origin on all three axes, so that a result left in the token's own space would
  // not match.
  const glm::vec3 at(1, 2, 3);
  GameObject* token = GameObject::Create("token");
  token->transform().SetPosition(at);
  auto* disc = token->AddComponent<CylinderCollider>();
  disc->SetDirection(ColliderAxis::Y);
  disc->SetRadius(0.5f);
  disc->SetHeight(0.4f);
  disc->SetRoundedRim(true);
  // Positions are from the token's centre; a zero normal checks only that it hits.
  const glm::vec3 rim = glm::normalize(glm::vec3(1, 1, 0)), along = glm::normalize(glm::vec3(-1, 1, 0));
  // The middle of the rim's arc: from the core's edge at (0.34, 0.04), 0.16 outwards at 45 degrees
  // gives about (0.453, 0.153).
  const glm::vec3 onRim = glm::vec3(0.34f, 0.04f, 0) + 0.16f * rim;
  struct Case {
    const char* what;
    glm::vec3 from, direction;
    bool hits;
    glm::vec3 point, normal;
  };
  // Some directions are deliberately not of unit length. The off-centre ray lands 0.316 from the
  // axis and the slanted one 0.2, both within the flat part of radius 0.34, so their normals are
  // straight. The two rays beside the rim run at right angles to its normal, 0.01 outside and
  // inside the arc; a cylinder with a sharp edge would be hit by both. A ray that starts inside
  // the token finds nothing.
  const Case cases[] = {
      {"the top face", {0, 5, 0}, {0, -1, 0}, true, {0, 0.2f, 0}, {0, 1, 0}},
      {"the bottom face, off centre", {0.3f, -5, 0.1f}, {0, 2, 0}, true, {0.3f, -0.2f, 0.1f}, {0, -1, 0}},
      {"the side", {0, 0, -5}, {0, 0, 1}, true, {0, 0, -0.5f}, {0, 0, -1}},
      {"a slanted ray onto the top", {5.2f, 5.2f, 0}, {-1, -1, 0}, true, {0.2f, 0.2f, 0}, {0, 1, 0}},
      {"the rounded rim", onRim + 5.0f * rim, -rim, true, onRim, rim},
      {"just outside the rim", onRim + 0.01f * rim + 5.0f * along, -along, false, {}, {}},
      {"just inside the rim", onRim - 0.01f * rim + 5.0f * along, -along, true, {}, {}},
      {"from inside", {0, 0, 0}, {0, 1, 0}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast({at + c.from, c.direction}, hit), c.hits);
    if (!c.hits) continue;
    EXPECT_EQ(hit.collider, disc);
    // The distance is in world units from the origin, even where the direction is longer than 1.
    EXPECT_NEAR(glm::distance(hit.point, at + c.from), hit.distance, 1e-4f);
    if (glm::length(c.normal) == 0) continue;
    EXPECT_NEAR(glm::distance(hit.point, at + c.point), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-4f);
  }
  EXPECT_FALSE(Physics::Raycast({at + glm::vec3(0, 5, 0), {0, -1, 0}}, 4.79f)) << "the top face is 4.8 away";
  EXPECT_TRUE(Physics::Raycast({at + glm::vec3(0, 5, 0), {0, -1, 0}}, 4.81f));
}

TEST_F(PhysicsQueries, RaysMeetCylindersAlongEachAxisAndTurned) {
  struct Case {
    ColliderAxis axis;
    glm::vec3 euler;  // degrees
    glm::vec3 from, direction;
    float distance;  // to a face 0.3 from the centre, or the side 1 from it
  };
  // Each ray starts 5 from the centre, so a face is met at 5 - 0.3 = 4.7 and the side at 5 - 1 =
  // 4. The last two rows turn the object by 90 degrees, which brings a face towards the ray only
  // if the collider's axis is turned along with it.
  const Case cases[] = {
      {ColliderAxis::X, {0, 0, 0}, {5, 0, 0}, {-1, 0, 0}, 4.7f},
      {ColliderAxis::X, {0, 0, 0}, {0, 5, 0}, {0, -1, 0}, 4.0f},
      {ColliderAxis::Z, {0, 0, 0}, {0, 0, -5}, {0, 0, 1}, 4.7f},
      {ColliderAxis::Z, {90, 0, 0}, {0, 5, 0}, {0, -1, 0}, 4.7f},  // turned up: a face on top
      {ColliderAxis::Y, {0, 0, 90}, {5, 0, 0}, {-1, 0, 0}, 4.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "axis " << int(c.axis) << " turned " << c.euler.x << "," << c.euler.z);
    GameObject* go = GameObject::Create("cylinder");
    go->transform().SetEulerAngles(c.euler);
    auto* cylinder = go->AddComponent<CylinderCollider>();
    cylinder->SetDirection(c.axis);
    cylinder->SetRadius(1.0f);
    cylinder->SetHeight(0.6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({c.from, c.direction}, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, -c.direction), 1.0f, 1e-3f);
    // All cases stand at the origin, so the cylinder has to be gone before the next one is built.
    // The frame lets the destruction take effect.
    Destroy(go);
    Frame();
  }
}

TEST_F(PhysicsQueries, StaticCollidersFollowTheirTransformAndParent) {
  GameObject* frame = GameObject::Create("frame");
  GameObject* unit = Box("unit", {0, 0, 0});
  unit->transform().SetParent(&frame->transform(), false);
  unit->transform().SetLocalPosition({2, 0, 0});
  const Ray down{{2, 10, 0}, {0, -1, 0}};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

  frame->transform().SetPosition({0, -3, 0});  // no step in between: queries see it at once
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_NEAR(hit.point.y, -2.5f, 1e-3f);
  // The parent's scale doubles the offset as well as the size. The unit now spans x = 3 to 5,
  // which the ray at x = 2 misses, and its top is at -3 + 1 = -2.
  frame->transform().SetLocalScale(glm::vec3(2.0f));  // the unit is now at x = 4 and twice as big
  EXPECT_FALSE(Physics::Raycast(down, hit));
  ASSERT_TRUE(Physics::Raycast({{4, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_NEAR(hit.point.y, -2.0f, 1e-3f);
}

TEST_F(PhysicsQueries, OverlapSphereFindsWhatTouchesOrLiesInsideIt) {
  GameObject* inside = Box("inside", {0, 0, 0}, glm::vec3(0.2f));
  GameObject* touching = Box("touching", {1.4f, 0, 0});  // face at 0.9, sphere reaches 1
  GameObject* outside = Box("outside", {1.6f, 0, 0});    // face at 1.1
  GameObject* trigger = Box("trigger", {0, 0, -1.2f});
  trigger->GetComponent<BoxCollider>()->SetTrigger(true);
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition({0, 1.95f, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(1.0f);  // 0.95 from the sphere's edge
  GameObject* layered = Box("layered", {0, -1.2f, 0});
  layered->SetLayer(5);

  // The trigger and the layered box both have their nearest face at 0.7, well within reach. Of the
  // six objects only the outside one is too far.
  auto found = Physics::OverlapSphere({0, 0, 0}, 1.0f);
  EXPECT_TRUE(Has(found, inside));
  EXPECT_TRUE(Has(found, touching));
  EXPECT_FALSE(Has(found, outside));
  EXPECT_TRUE(Has(found, trigger)) << "triggers count by default";
  EXPECT_TRUE(Has(found, ball));
  EXPECT_TRUE(Has(found, layered));
  EXPECT_EQ(found.size(), 5u) << "each collider once";

  found = Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1 << 5), QueryTriggers::Ignore);
  EXPECT_FALSE(Has(found, trigger));
  EXPECT_FALSE(Has(found, layered));
  // What remains is the inside box, the touching box and the ball.
  EXPECT_EQ(found.size(), 3u);

  EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1.0f).empty());
  // A negative radius finds nothing, even though a box lies around the centre.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
}

using PhysicsBeforeTheWorld = EngineTest;

TEST_F(PhysicsBeforeTheWorld, FindNothingAndAWorldCreatedLaterTakesInWhatIsAlreadyThere) {
  GameObject* box = GameObject::Create("box");
  box->transform().SetPosition({0, 0, 2});
  box->AddComponent<BoxCollider>();
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<SphereCollider>();
  // Deactivated before there is a world, so the world has to look at the active state when it
  // gathers existing colliders.
  hidden->SetActive(false);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 2}, 1.0f).empty());

  // The constructor takes in the box by itself: no frame runs between here and the raycast that
  // finds it.
  PhysicsWorld world;
  EXPECT_EQ(PhysicsWorld::Current(), &world);
  EXPECT_EQ(world.objectCount(), 1u) << "inactive objects stay out";
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.transform, &box->transform());
  // One world at a time: while the first is alive, constructing another throws.
  EXPECT_THROW(PhysicsWorld second, std::logic_error);
}
