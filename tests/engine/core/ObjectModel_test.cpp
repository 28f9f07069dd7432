/*
 * Exercises game objects, components, transforms and scene loading through a running engine. Probe
 * components write their lifecycle calls into a journal owned by the fixture, so a test can
 * compare the exact order of events after stepping frames. Changes made by Destroy show up only
 * after the next Frame, which is why the tests step one before looking. The last test swaps the
 * journal for counters and checks the update loop over two hundred objects.
 */
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Writes every lifecycle call into a shared journal.
class Probe : public Component {
 public:
  // The journal is borrowed, not owned, and must stay valid until OnDestroy has run.
  explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
  int updates = 0;

 protected:
  void Awake() override { journal_->push_back(gameObject().name() + ".Awake"); }
  void OnEnable() override { journal_->push_back(gameObject().name() + ".OnEnable"); }
  void Start() override { journal_->push_back(gameObject().name() + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { journal_->push_back(gameObject().name() + ".OnDisable"); }
  void OnDestroy() override { journal_->push_back(gameObject().name() + ".OnDestroy"); }

 private:
  std::vector<std::string>* journal_;
};

// Compares each axis on its own with a tolerance of 1e-4, to absorb rounding in the rotation
// maths.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

}  // namespace

// The journal outlives the engine, whose teardown still calls OnDisable and OnDestroy.
struct Journal {
  std::vector<std::string> j;
};
// The order of the bases matters: they are destroyed in reverse, so Journal, named first, goes
// last. Swapped, probes still alive at engine teardown would write into a vector that is already
// gone.
class ObjectModel : public Journal, public EngineTest {};

TEST_F(ObjectModel, LifecycleRunsInOrderAndStartWaitsForTheFirstFrame) {
  GameObject* go = GameObject::Create("a");
  Probe* p = go->AddComponent<Probe>(&j);
  // Both calls happen inside AddComponent, before any frame has run.
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Frame();
  EXPECT_EQ(j.back(), "a.Start");
  // Start and the first Update share one frame, with Start coming first.
  EXPECT_EQ(p->updates, 1);
  go->SetActive(false);
  Frame();
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(j.back(), "a.OnDisable");
  go->SetActive(true);
  Destroy(go);
  EXPECT_TRUE(Object::IsAlive(go->id())) << "destruction waits for the end of the frame";
  Frame();
  // The second OnEnable brings no second Awake or Start, and an active object gets OnDisable
  // before OnDestroy.
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable", "a.OnDisable",
                                         "a.OnDestroy"}));
}

TEST_F(ObjectModel, InactiveParentHoldsBackAwakeAndUpdateOfChildren) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", &parent->transform());
  Probe* p = child->AddComponent<Probe>(&j);
  EXPECT_TRUE(j.empty());
  // The child's own flag stays on; only the combined state, which takes in the parent, is off.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  Frame();
  EXPECT_EQ(p->updates, 0);
  parent->SetActive(true);
  Frame();
  // The held-back Awake and OnEnable come once the parent is switched on, and Start follows in the
  // frame.
  EXPECT_EQ(j, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start"}));
  EXPECT_EQ(p->updates, 1);
}

TEST_F(ObjectModel, WeakRefSeesDestructionAndChildrenGoWithParent) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", &parent->transform());
  // Weak references are needed here because the raw pointers must not be used once the frame has
  // destroyed the objects.
  WeakRef<GameObject> wp(parent), wc(child);
  Destroy(parent);
  Frame();
  EXPECT_FALSE(wp);
  EXPECT_FALSE(wc);
  // A new object in the reused slot is not the old one.
  GameObject* other = GameObject::Create("x");
  EXPECT_FALSE(wp);
  EXPECT_TRUE(WeakRef<GameObject>(other));
}

TEST_F(ObjectModel, HierarchyByIndexPathAndSiblingOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", &root->transform());
  GameObject* b = GameObject::Create("b", &root->transform());
  GameObject* gold = GameObject::Create("GOLD", &b->transform());
  EXPECT_EQ(root->transform().childCount(), 2);
  EXPECT_EQ(root->transform().GetChild(1), &b->transform());
  EXPECT_EQ(root->transform().Find("b/GOLD"), &gold->transform());
  EXPECT_EQ(root->transform().Find("b/none"), nullptr);
  // Moving b to the front pushes a from index 0 to 1.
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  gold->transform().SetParent(&root->transform(), false);
  EXPECT_EQ(root->transform().childCount(), 3);
  EXPECT_EQ(b->transform().childCount(), 0);
  // Gold is a child of root by now, so this would make root its own ancestor. The call must leave
  // root without a parent.
  root->transform().SetParent(&gold->transform());
  EXPECT_EQ(root->transform().parent(), nullptr) << "a cycle is refused";
}

TEST_F(ObjectModel, SetParentKeepsWorldPoseOrLocalValues) {
  GameObject* parent = GameObject::Create("p");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale(glm::vec3(2));
  GameObject* child = GameObject::Create("c");
  child->transform().SetPosition({10, 0, 2});

  child->transform().SetParent(&parent->transform(), true);
  // The world pose is kept, so the local values are recomputed. The offset from the parent is (0,
  // 0, 2); undoing the 90 degree turn gives (-2, 0, 0), and dividing by the scale of 2 gives (-1,
  // 0, 0).
  EXPECT_TRUE(Near(child->transform().position(), {10, 0, 2}));
  EXPECT_TRUE(Near(child->transform().lossyScale(), glm::vec3(1)));
  EXPECT_TRUE(Near(child->transform().localPosition(), {-1, 0, 0}));

  GameObject* other = GameObject::Create("o");
  other->transform().SetLocalPosition({1, 0, 0});
  other->transform().SetParent(&parent->transform(), false);
  EXPECT_TRUE(Near(other->transform().localPosition(), {1, 0, 0}));
  // Here the local values are kept and the world pose changes: (1, 0, 0) is scaled to (2, 0, 0),
  // turned to (0, 0, -2) and moved by the parent's (10, 0, 0).
  EXPECT_TRUE(Near(other->transform().position(), {10, 0, -2}));
}

TEST_F(ObjectModel, EulerAnglesRoundTrip) {
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 300), glm::vec3(80, 120, 10)}) {
    const glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
    // Angles are compared as plain numbers, so 270 has to come back as 270 and not as the equal
    // turn of -90.
    EXPECT_TRUE(Near(back, e)) << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(ObjectModel, SceneLoadDestroysItsObjectsButKeepsSurvivors) {
  SceneManager::RegisterBuilder("Game", [](Scene&) { GameObject::Create("built"); });
  // Unload listeners live for the whole process, so the journal must too.
  static std::vector<std::string> unloaded;
  // The static initialiser runs once per process, so repeating the test does not add a second
  // listener.
  static const bool subscribed = [] {
    SceneManager::AddUnloadedListener([](const Scene& s) { unloaded.push_back(s.name()); });
    return true;
  }();
  (void)subscribed;
  // The vector is static as well, so names from an earlier run of this test would otherwise
  // remain.
  unloaded.clear();
  GameObject* doomed = GameObject::Create("doomed");
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* keptChild = GameObject::Create("kept child", &keeper->transform());
  // Only the parent is marked; the child has to survive through it.
  DontDestroyOnLoad(keeper);
  WeakRef<GameObject> wd(doomed), wk(keeper), wkc(keptChild);

  engine_.scenes().LoadScene("Game");
  // No Frame is stepped in between: the old objects must be gone and the new ones built when
  // LoadScene returns.
  EXPECT_FALSE(wd);
  EXPECT_TRUE(wk);
  EXPECT_TRUE(wkc);
  EXPECT_NE(engine_.scenes().Find("built"), nullptr);
  ASSERT_FALSE(unloaded.empty());
  EXPECT_EQ(unloaded.back(), "Untitled");
}

TEST_F(ObjectModel, ComponentDestroyAndLookups) {
  GameObject* go = GameObject::Create("a");
  GameObject* child = GameObject::Create("kid", &go->transform());
  Probe* mine = go->AddComponent<Probe>(&j);
  Probe* theirs = child->AddComponent<Probe>(&j);
  EXPECT_EQ(go->GetComponent<Probe>(), mine);
  EXPECT_EQ(go->GetComponentsInChildren<Probe>().size(), 2u);
  // The search starts at the object itself, so the child's own probe wins over the parent's.
  EXPECT_EQ(child->GetComponentInParent<Probe>(), theirs);
  child->SetActive(false);
  EXPECT_EQ(go->GetComponentsInChildren<Probe>().size(), 1u);
  // Passing true includes inactive objects, which the plain call above skips.
  EXPECT_EQ(go->GetComponentsInChildren<Probe>(true).size(), 2u);
  Destroy(mine);
  Frame();
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  // Destroying a component leaves its object alive.
  EXPECT_TRUE(WeakRef<GameObject>(go));
}

namespace {
class Counter : public Component {
 public:
  int starts = 0, updates = 0, lateUpdates = 0;

 protected:
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};
class Quiet : public Component {};  // the empty defaults: dropped from the loop after one call
}  // namespace

// The loop keeps its per-slot bookkeeping straight over many slots, holes closed after
// destruction, objects switched off and on, and components that have nothing to do.
TEST_F(ObjectModel, EveryLiveComponentIsUpdatedOncePerFrameAcrossHolesAndParkedObjects) {
  std::vector<GameObject*> objects;
  std::vector<Counter*> counters;
  for (int i = 0; i < 200; ++i) {
    GameObject* go = GameObject::Create("o" + std::to_string(i));
    // Every third object carries an extra component, so slots of idle and busy components are
    // interleaved.
    if (i % 3 == 0) go->AddComponent<Quiet>();
    counters.push_back(go->AddComponent<Counter>());
    objects.push_back(go);
  }
  Frame();
  for (int i = 0; i < 200; i += 5) Destroy(objects[static_cast<std::size_t>(i)]);
  // Leaves out multiples of 5, whose objects have just been destroyed. For example 8 is parked,
  // while 15 matches 15 % 7 == 1 but is already doomed.
  const auto parked = [](int i) { return i % 7 == 1 && i % 5 != 0; };
  for (int i = 0; i < 200; ++i)
    if (parked(i)) objects[static_cast<std::size_t>(i)]->SetActive(false);
  Frame();  // holes close at its end
  // Zeroes the counts so that only the frames from here on are measured. Multiples of 5 are
  // skipped because their counters no longer exist.
  for (int i = 0; i < 200; ++i)
    if (i % 5 != 0)
      counters[static_cast<std::size_t>(i)]->updates = counters[static_cast<std::size_t>(i)]->lateUpdates = 0;
  Advance(0.5);  // 30 frames
  for (int i = 0; i < 200; ++i)
    if (parked(i)) objects[static_cast<std::size_t>(i)]->SetActive(true);
  GameObject* late = GameObject::Create("late");
  Counter* lateCounter = late->AddComponent<Counter>();
  // The last pass has i = 999, which is odd, so the object ends up active.
  for (int i = 0; i < 1000; ++i) late->SetActive(i % 2 == 1);  // parked and fetched, as a pool does
  Frame();
  for (int i = 0; i < 200; ++i) {
    if (i % 5 == 0) continue;
    // Objects that stayed on see the 30 frames plus the last one, 31 in all; parked ones were
    // switched on again just before the last and see only that.
    const int expected = parked(i) ? 1 : 31;
    EXPECT_EQ(counters[static_cast<std::size_t>(i)]->updates, expected) << "object " << i;
    EXPECT_EQ(counters[static_cast<std::size_t>(i)]->lateUpdates, expected) << "object " << i;
  }
  EXPECT_EQ(lateCounter->starts, 1);
  EXPECT_EQ(lateCounter->updates, 1);
  for (int i = 0; i < 200; ++i) {
    if (i % 5 == 0) continue;
    // Parked objects had already started in the very first frame, so switching them on again must
    // not repeat Start.
    EXPECT_EQ(counters[static_cast<std::size_t>(i)]->starts, 1) << "object " << i;
  }
}
