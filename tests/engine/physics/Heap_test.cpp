#include <vector>

#include "PhysicsTest.h"

using namespace engine;

using PhysicsHeap = PhysicsTest;

// What a pick does to a heap: the taken body turns kinematic with trigger colliders.
static void Take(GameObject* g) {
  g->GetComponent<RigidBody>()->SetKinematic(true);
  g->GetComponent<BoxCollider>()->SetTrigger(true);
  g->transform().SetPosition(g->transform().position() + glm::vec3(0, 0, 30));
}

TEST_F(PhysicsHeap, SleepingBodiesFallWhenTheBodiesUnderThemAreTakenOrLeave) {
  Floor();
  std::vector<GameObject*> bottom, top;
  for (int x = 0; x < 4; ++x)
    for (int z = 0; z < 2; ++z) {
      const glm::vec3 at{float(x) * 1.1f - 2, 0.5f, float(z) * 1.1f};
      GameObject* low = Box("low", at);
      low->AddComponent<RigidBody>();
      bottom.push_back(low);
      GameObject* high = Box("high", at + glm::vec3(0, 1.0f, 0));
      high->AddComponent<RigidBody>();
      top.push_back(high);
    }
  Advance(6);
  ASSERT_EQ(world_.awakeCount(), 0u) << "the heap has settled";
  for (GameObject* g : top) ASSERT_NEAR(g->transform().position().y, 1.5f, 0.05f);

  // Half the lower layer is picked, the other half leaves by deactivation.
  for (std::size_t i = 0; i < bottom.size(); ++i)
    if (i % 2)
      bottom[i]->SetActive(false);
    else
      Take(bottom[i]);
  Advance(2);
  for (GameObject* g : top) EXPECT_NEAR(g->transform().position().y, 0.5f, 0.05f) << "fell onto the floor";
}

TEST_F(PhysicsHeap, ChildCollidersArePartOfTheParentsBody) {
  Floor();
  GameObject* root = GameObject::Create("toy");
  root->transform().SetPosition({0, 4, 0});
  GameObject* part = GameObject::Create("part");
  part->transform().SetParent(&root->transform(), false);
  part->transform().SetLocalPosition({0, -0.5f, 0});
  part->transform().SetLocalScale(glm::vec3(2.0f));
  auto* box = part->AddComponent<BoxCollider>();  // before the body: it joins when the body comes
  auto* body = root->AddComponent<RigidBody>();
  Frame();
  EXPECT_EQ(box->attachedRigidbody(), body);
  EXPECT_EQ(world_.objectCount(), 2u) << "the floor and the toy: no static record for the part";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.transform, &root->transform());
  EXPECT_EQ(hit.collider, box);

  Advance(3);
  // The part (2 units high, 0.5 below the root) rests on the floor, so the root stands at 1.5.
  EXPECT_NEAR(root->transform().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(part->transform().position().y, 1.0f, 0.03f);

  body->SetEnabled(false);  // without the body the part is a static collider of its own again
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  RigidBody* ball = Ball({0, 5, 0});
  Advance(3);
  EXPECT_EQ(world_.objectCount(), 3u);
  EXPECT_NEAR(ball->transform().position().y, 2.5f, 0.03f) << "rests on the part's top face";
}

// Still bodies rest one by one, even while a body they touch keeps moving, and anything that
// disturbs them (a fast body, a force, the support falling away) sets them moving again.
TEST_F(PhysicsHeap, StillBodiesRestBesideAMovingOneAndWakeWhenDisturbed) {
  Floor();
  std::vector<GameObject*> row;
  for (int x = 0; x < 4; ++x) {
    GameObject* g = Box("row", {float(x) * 1.0f, 0.5f, 0});
    g->AddComponent<RigidBody>();
    row.push_back(g);
  }
  GameObject* tower[3];
  for (int y = 0; y < 3; ++y) {
    tower[y] = Box("tower", {-4, 0.5f + float(y), 0});
    tower[y]->AddComponent<RigidBody>();
  }
  GameObject* spinner = Box("spinner", {0, 1.5f, 0});  // on the first of the row
  auto* spin = spinner->AddComponent<RigidBody>();
  for (int i = 0; i < 120; ++i) {
    spin->SetAngularVelocity({0, 2, 0});
    Frame();
  }
  EXPECT_EQ(world_.awakeCount(), 1u) << "only the spinner moves; the row under and beside it rests";
  EXPECT_NEAR(spinner->transform().position().y, 1.5f, 0.05f);

  RigidBody* ball = Ball({3, 0.5f, 6});
  ball->SetVelocity({0, 0, -8});  // strikes the side of the row's last box
  row[1]->GetComponent<RigidBody>()->SetVelocity({0, 0, 3});
  Take(tower[0]);
  Advance(1.5);
  EXPECT_LT(row[3]->transform().position().z, -0.3f) << "the struck box was pushed";
  EXPECT_GT(row[1]->transform().position().z, 0.5f) << "a resting box takes a set velocity";
  EXPECT_NEAR(tower[2]->transform().position().y, 1.5f, 0.05f) << "the top of the tower fell with its support";
}

// A token stood on its rim stands on the narrow flat band of its side within a few degrees of
// upright. Past that it is slow as it starts to tip: it must fall over and lie flat, not rest on
// its edge where it stood. Either way it comes to rest.
TEST_F(PhysicsHeap, ATokenOnItsRimStandsWithinItsBalanceAndTipsOverPastIt) {
  struct Case {
    float tilt;  // degrees from upright
    bool falls;
  };
  const Case cases[] = {{0.5f, false}, {6.0f, true}, {10.0f, true}, {20.0f, true}};
  Floor();
  std::vector<GameObject*> tokens;
  float x = -6;
  for (const Case& c : cases) {
    GameObject* g = Token({x, 0.5f, 0});
    g->transform().SetEulerAngles({90.0f - c.tilt, 0, 0});
    x += 4;
    tokens.push_back(g);
  }
  Advance(5);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const float upright = std::abs((tokens[i]->transform().rotation() * glm::vec3(0, 1, 0)).y);
    const float height = tokens[i]->transform().position().y;
    if (cases[i].falls) {
      EXPECT_GT(upright, 0.95f) << "tilted " << cases[i].tilt << " degrees";
      EXPECT_NEAR(height, 0.15f, 0.03f) << "tilted " << cases[i].tilt << " degrees";
    } else {
      EXPECT_LT(upright, 0.1f) << "tilted " << cases[i].tilt << " degrees";
      EXPECT_NEAR(height, 0.5f, 0.03f) << "tilted " << cases[i].tilt << " degrees";
    }
  }
  EXPECT_EQ(world_.awakeCount(), 0u);
}

// A token on a slope starts from still: past the slope its friction holds it slides off, below
// that it stays where it was put.
TEST_F(PhysicsHeap, ATokenOnASlopeSlidesOnlyWhereItsFrictionCannotHoldIt) {
  struct Case {
    float slope;  // degrees; the friction of token and slope (0.6 each) holds up to about 20
    bool slides;
  };
  const Case cases[] = {{10.0f, false}, {28.0f, true}};
  std::vector<std::pair<GameObject*, glm::vec3>> tokens;
  float z = 0;
  for (const Case& c : cases) {
    GameObject* ramp = Box("ramp", {0, 0, z}, {8, 0.2f, 2});
    ramp->transform().SetEulerAngles({0, 0, c.slope});
    const glm::vec3 across = ramp->transform().rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 normal = ramp->transform().rotation() * glm::vec3(0, 1, 0);
    GameObject* g = Token(glm::vec3(0, 0, z) + across * 1.0f + normal * 0.26f);
    g->transform().SetRotation(ramp->transform().rotation());
    tokens.emplace_back(g, g->transform().position());
    z += 4;
  }
  Advance(1.5);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const float moved = glm::length(tokens[i].first->transform().position() - tokens[i].second);
    if (cases[i].slides)
      EXPECT_GT(moved, 1.0f) << cases[i].slope << " degrees";
    else
      EXPECT_LT(moved, 0.1f) << cases[i].slope << " degrees";
  }
}
