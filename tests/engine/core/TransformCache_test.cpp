// World poses are cached per transform; these tests check the cache against poses computed
// afresh from the local values after every kind of change, read in every order.
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The world matrix from the local values up the chain, with no cache involved.
glm::mat4 FreshMatrix(const Transform& t) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}
glm::quat FreshRotation(const Transform& t) {
  return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
glm::vec3 FreshScale(const Transform& t) {
  return t.parent() ? FreshScale(*t.parent()) * t.localScale() : t.localScale();
}

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }
bool SameTurn(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-4f; }

// Every world value the transform offers agrees with a fresh computation.
::testing::AssertionResult Fresh(const Transform& t) {
  const glm::mat4 m = FreshMatrix(t);
  const glm::vec3 p(m[3]);
  if (!Near(t.position(), p) || !Near(glm::vec3(t.localToWorldMatrix()[3]), p))
    return ::testing::AssertionFailure() << t.gameObject().name() << ": stale position";
  if (!SameTurn(t.rotation(), FreshRotation(t)))
    return ::testing::AssertionFailure() << t.gameObject().name() << ": stale rotation";
  if (!Near(t.lossyScale(), FreshScale(t)))
    return ::testing::AssertionFailure() << t.gameObject().name() << ": stale scale";
  if (!Near(t.InverseTransformPoint(t.TransformPoint({1, 2, 3})), {1, 2, 3}) ||
      !Near(t.TransformPoint({0, 1, 0}), glm::vec3(m * glm::vec4(0, 1, 0, 1))))
    return ::testing::AssertionFailure() << t.gameObject().name() << ": stale matrices";
  return ::testing::AssertionSuccess();
}

}  // namespace

using TransformCache = EngineTest;

// A chain root > a > b > c: each change is made after some of the chain was read, so a change
// above a cached pose must reach everything below it.
TEST_F(TransformCache, ChangesAboveAReadPoseReachEveryTransformBelow) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", &root->transform());
  GameObject* b = GameObject::Create("b", &a->transform());
  GameObject* c = GameObject::Create("c", &b->transform());
  a->transform().SetLocalPosition({1, 0, 0});
  b->transform().SetLocalPosition({0, 2, 0});
  c->transform().SetLocalPosition({0, 0, 3});
  EXPECT_TRUE(Near(c->transform().position(), {1, 2, 3}));

  root->transform().SetLocalPosition({10, 0, 0});
  EXPECT_TRUE(Near(c->transform().position(), {11, 2, 3})) << "moved root, read the leaf";

  b->transform().SetLocalPosition({0, 5, 0});  // b and c stale; only b is read
  EXPECT_TRUE(Near(b->transform().position(), {11, 5, 0}));
  a->transform().SetLocalEulerAngles({0, 90, 0});  // meets b fresh and c still stale
  EXPECT_TRUE(Fresh(c->transform()));
  EXPECT_TRUE(Fresh(b->transform()));

  root->transform().SetLocalScale({2, 2, 2});
  root->transform().SetLocalScale({1, 3, 1});  // twice with no read between
  EXPECT_TRUE(Fresh(c->transform()));
  EXPECT_TRUE(Near(c->transform().lossyScale(), {1, 3, 1}));

  // World setters under a turned, scaled parent land exactly where asked.
  c->transform().SetPosition({4, 5, 6});
  EXPECT_TRUE(Near(c->transform().position(), {4, 5, 6}));
  EXPECT_TRUE(Fresh(c->transform()));
  const glm::quat q = QuatFromEuler({30, 0, 10});
  c->transform().SetRotation(q);
  EXPECT_TRUE(SameTurn(c->transform().rotation(), q));

  // Reparenting: detached, then hung under another branch, keeping the world pose or not.
  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalPosition({0, -7, 0});
  const glm::vec3 before = c->transform().position();
  c->transform().SetParent(nullptr, false);
  EXPECT_TRUE(Near(c->transform().position(), c->transform().localPosition()));
  const glm::vec3 held = c->transform().position();
  c->transform().SetParent(&b->transform(), true);
  c->transform().SetParent(&other->transform(), true);
  EXPECT_TRUE(Near(c->transform().position(), held)) << "kept its world place through two moves";
  EXPECT_TRUE(Fresh(c->transform()));
  c->transform().SetParent(&b->transform(), false);
  EXPECT_FALSE(Near(c->transform().position(), before)) << "local values kept under b give another place";
  EXPECT_TRUE(Fresh(c->transform()));
  other->transform().SetLocalPosition({100, 0, 0});
  EXPECT_TRUE(Fresh(c->transform())) << "the old parent no longer moves it";
}

// A seeded walk of random changes on a small tree, with a check of every transform after each.
TEST_F(TransformCache, ARandomWalkOfChangesNeverLeavesAStalePose) {
  std::vector<Transform*> nodes;
  for (int i = 0; i < 8; ++i) {
    Transform* parent = i == 0 ? nullptr : nodes[static_cast<std::size_t>((i - 1) / 2)];
    nodes.push_back(&GameObject::Create("n" + std::to_string(i), parent)->transform());
  }
  std::mt19937 random(99);
  std::uniform_int_distribution<int> pick(0, 7), op(0, 8);
  std::uniform_real_distribution<float> v(-3.0f, 3.0f), s(0.5f, 2.0f);
  for (int step = 0; step < 400; ++step) {
    Transform& t = *nodes[static_cast<std::size_t>(pick(random))];
    switch (op(random)) {
      case 0: t.SetLocalPosition({v(random), v(random), v(random)}); break;
      case 1: t.SetLocalEulerAngles({v(random) * 30, v(random) * 30, v(random) * 30}); break;
      case 2: t.SetLocalScale({s(random), s(random), s(random)}); break;
      case 3: t.SetPosition({v(random), v(random), v(random)}); break;
      case 4: t.SetRotation(QuatFromEuler({v(random) * 30, v(random) * 30, 0})); break;
      case 5: t.SetLocalRotation(glm::angleAxis(v(random), glm::normalize(glm::vec3(1, v(random), 0.5f)))); break;
      case 6: {
        Transform* to = nodes[static_cast<std::size_t>(pick(random))];
        t.SetParent(to == &t || to->IsChildOf(&t) ? nullptr : to, step % 2 == 0);
        break;
      }
      case 7: t.SetParent(nullptr, step % 3 == 0); break;
      default: break;  // a pure read
    }
    // Read a random subset first, so later changes meet a mix of cached and stale poses.
    if (step % 4 != 0) {
      (void)nodes[static_cast<std::size_t>(pick(random))]->position();
      continue;
    }
    for (const Transform* n : nodes) ASSERT_TRUE(Fresh(*n)) << "after step " << step;
  }
}

TEST_F(TransformCache, TheWorldStampMovesOnEveryChangeAboveAndStaysOnReads) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", &root->transform());
  GameObject* leaf = GameObject::Create("leaf", &mid->transform());
  const Transform& t = leaf->transform();
  (void)t.position();
  std::uint64_t seen = t.worldStamp();
  (void)t.rotation();
  (void)root->transform().position();
  EXPECT_EQ(t.worldStamp(), seen) << "reads change nothing";

  mid->transform().SetLocalScale({2, 2, 2});  // mid stale, leaf read below, then mid moved again
  EXPECT_NE(t.worldStamp(), seen);
  (void)t.position();
  seen = t.worldStamp();
  root->transform().SetLocalPosition({0, 1, 0});
  EXPECT_NE(t.worldStamp(), seen) << "a grandparent's move";
  (void)t.position();
  seen = t.worldStamp();
  leaf->transform().SetParent(&root->transform(), true);
  EXPECT_NE(t.worldStamp(), seen) << "a new parent";
  (void)t.position();
  seen = t.worldStamp();
  mid->transform().SetLocalPosition({5, 0, 0});
  EXPECT_EQ(t.worldStamp(), seen) << "the old parent is no ancestor any more";
}
