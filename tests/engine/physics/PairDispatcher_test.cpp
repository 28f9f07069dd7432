#include "engine/physics/PairDispatcher.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/ApartPairs.h"

using engine::physics_detail::NearCallback;
using engine::physics_detail::PairDispatcher;

namespace {

// A heap's token, tilted on the table so that it touches it with its lowest rim point alone.
struct TokenOnTheTable : testing::Test {
  TokenOnTheTable() {
    dispatcher.setNearCallback(NearCallback);
    tokenShape.setMargin(0.136f);
    table.setCollisionShape(&tableShape);
    table.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    token.setCollisionShape(&tokenShape);
    token.setCollisionFlags(0);  // a moving body: a pair with the static table
    token.setWorldTransform(start);
    world.addCollisionObject(&table);
    world.addCollisionObject(&token);
    world.performDiscreteCollisionDetection();
  }
  btBroadphasePair& Pair() { return broadphase.getOverlappingPairCache()->getOverlappingPairArray()[0]; }
  btPersistentManifold& Manifold() { return *dispatcher.getManifoldByIndexInternal(0); }
  btScalar Nearest() {
    btScalar d = BT_LARGE_FLOAT;
    for (int i = 0; i < Manifold().getNumContacts(); ++i) d = std::min(d, Manifold().getContactPoint(i).getDistance());
    return d;
  }

  btDefaultCollisionConfiguration config;
  PairDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btCylinderShape tokenShape{btVector3(0.6f, 0.17f, 0.6f)};
  btBoxShape tableShape{btVector3(7, 0.5f, 9)};
  btCollisionObject table, token;
  // Tilted by 20 degrees, the lowest point of its rounded rim 0.004 above the table.
  const btTransform start{btQuaternion(btVector3(1, 0, 0), btRadians(20)),
                          btVector3(0, 0.464f * 0.342f + 0.034f * 0.94f + 0.136f + 0.004f, 0)};
};

TEST_F(TokenOnTheTable, KeepsItsContactsMeasuredAgainOnlyWhileItHasBarelyMoved) {
  ASSERT_EQ(dispatcher.getNumManifolds(), 1);
  ASSERT_GT(Manifold().getNumContacts(), 0);
  const btScalar before = Nearest();
  EXPECT_NEAR(before, 0.004f, 1e-4);
  const btScalar quarter = Manifold().getContactBreakingThreshold() / 4;
  struct Case {
    const char* what;
    btScalar drop;     // in quarters of the keeping distance
    btScalar degrees;  // turned about its centre
    bool kept;
  };
  const Case cases[] = {
      {"still", 0, 0, true},
      {"a hair lower", 0.3f, 0, true},
      {"lower by more than a quarter of the keeping distance", 1.2f, 0, false},
      {"turned a hair", 0, 0.05f, true},
      // The centre stays put, but the rim moves 0.6 * 0.017 = 0.01.
      {"turned by a degree", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    token.setWorldTransform(start);
    world.performDiscreteCollisionDetection();  // a full look, remembered
    btTransform moved = start;
    moved.getOrigin() -= btVector3(0, c.drop * quarter, 0);
    moved.setRotation(btQuaternion(btVector3(0, 0, 1), btRadians(c.degrees)) * start.getRotation());
    token.setWorldTransform(moved);
    EXPECT_EQ(dispatcher.KeptContacts(Pair(), dispatcher.OnlyManifold(Pair())), c.kept);
    if (c.kept && c.degrees == 0) {
      EXPECT_NEAR(Nearest(), before - c.drop * quarter, 1e-6) << "measured at the new pose";
    }
  }
}

TEST_F(TokenOnTheTable, AFreshManifoldIsNeverTakenForAKeptOne) {
  // The pair goes and comes back: it has no manifold until its first look, which is remembered.
  world.removeCollisionObject(&token);
  world.addCollisionObject(&token);
  broadphase.calculateOverlappingPairs(&dispatcher);
  ASSERT_EQ(broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 1);
  EXPECT_FALSE(dispatcher.KeptContacts(Pair(), dispatcher.OnlyManifold(Pair())));
  world.performDiscreteCollisionDetection();
  EXPECT_TRUE(dispatcher.KeptContacts(Pair(), dispatcher.OnlyManifold(Pair())));
}

}  // namespace
