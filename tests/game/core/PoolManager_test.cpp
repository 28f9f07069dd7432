/*
 * Covers the object pool that parks inactive instances per template and hands them out again. Get
 * takes the instance at the front of the template's queue if it is inactive and otherwise builds a
 * new one; Release hides an object, moves it to the parked position and normally puts it at the
 * back. The fixture counts how often its template is built, which tells reuse from creation.
 */
#include <stdexcept>
#include <string>

#include "game/core/PoolManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Pools : public EngineTest {
 protected:
  // The lambda runs only when an instance is made, by which time built_ is initialised, although
  // it is declared after prefab_. The built object's name differs from the template's, so finding
  // "Cube" on a parked instance shows that the pool renamed it.
  Pools()
      : prefab_("Cube", [this](Transform* parent) {
          ++built_;
          return GameObject::Create("Cube(built)", parent);
        }) {}
  Prefab prefab_;
  int built_ = 0;
};

}  // namespace

TEST_F(Pools, SetUpOnceWithFiveParkedInstances) {
  PoolManager& pool = PoolManager::Instance();
  pool.InitializeObjectPool(prefab_);
  pool.InitializeObjectPool(prefab_);
  // The second call adds nothing; otherwise this would be 10.
  EXPECT_EQ(built_, 5);
  ASSERT_EQ(pool.objectIdDict.at("Cube").size(), 5u);
  GameObject* parked = pool.objectIdDict.at("Cube").front().get();
  EXPECT_EQ(parked->name(), "Cube");
  EXPECT_FALSE(parked->activeSelf());
  EXPECT_EQ(parked->transform().parent(), &pool.PoolParent());
  EXPECT_EQ(parked->transform().localPosition(), PoolManager::kParkedPosition);
}

TEST_F(Pools, FirstReleasedIsFirstReused) {
  PoolManager& pool = PoolManager::Instance();
  GameObject* a = pool.Get(prefab_);
  GameObject* b = pool.Get(prefab_);
  GameObject* c = pool.Get(prefab_);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(built_, 3) << "Get on an unknown template creates its pool and a new instance";
  // The release order b, c, a differs from the creation order and from its own reverse, so only a
  // first-in, first-out queue passes.
  pool.Release(b);
  pool.Release(c);
  pool.Release(a);
  EXPECT_EQ(pool.Get(prefab_), b);
  EXPECT_EQ(pool.Get(prefab_), c);
  EXPECT_EQ(pool.Get(prefab_), a);
  EXPECT_EQ(built_, 3);
}

TEST_F(Pools, ReleasedWithoutAddIsHiddenButNeverHandedOut) {
  PoolManager& pool = PoolManager::Instance();
  GameObject* kept = pool.Get(prefab_);
  pool.Release(kept, false);
  EXPECT_FALSE(kept->activeSelf());
  EXPECT_EQ(kept->transform().localPosition(), PoolManager::kParkedPosition);
  EXPECT_NE(pool.Get(prefab_), kept);
  EXPECT_EQ(built_, 2);
}

TEST_F(Pools, OnlyTheFrontIsExaminedForReuse) {
  PoolManager& pool = PoolManager::Instance();
  GameObject* a = pool.Get(prefab_);
  GameObject* b = pool.Get(prefab_);
  pool.Release(a);
  pool.Release(b);
  // With a active at the front, the pool builds a third instance even though b is parked and free
  // behind it.
  a->SetActive(true);  // someone else woke the front one up
  GameObject* fresh = pool.Get(prefab_);
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_EQ(built_, 3);
}

TEST_F(Pools, ReleasingAnUnknownNameRaises) {
  PoolManager& pool = PoolManager::Instance();
  GameObject* stray = GameObject::Create("Stray");
  try {
    pool.Release(stray);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_EQ(what, "no object pool for Stray");
  }
  EXPECT_TRUE(stray->activeSelf()) << "nothing is parked";
}

TEST_F(Pools, PoolSurvivesSceneLoadsAndDropsInstancesDestroyedWithThePoolParent) {
  PoolManager& pool = PoolManager::Instance();
  GameObject* parent = GameObject::Create("PoolTranform");
  pool.SetPoolParent(&parent->transform());
  pool.InitializeObjectPool(prefab_);
  engine_.scenes().LoadScene("Game");
  EXPECT_EQ(&PoolManager::Instance(), &pool);
  GameObject* next = pool.Get(prefab_);
  ASSERT_NE(next, nullptr);
  // Five were built by the set-up and parked under a parent that belongs to the old scene. After
  // the load none of them is usable, so Get builds the sixth.
  EXPECT_EQ(built_, 6) << "parked instances went with the old scene; a new one is made";
}
