#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineFixture.h"

// An engine with a physics world stepping in its fixed steps, and builders for common bodies.
class PhysicsTest : public EngineTest {
 protected:
  PhysicsTest() { engine_.AddSystem(&world_); }

  // A static slab whose top face is at y = 0.
  engine::BoxCollider* Floor() {
    engine::GameObject* go = engine::GameObject::Create("floor");
    go->transform().SetPosition({0, -0.5f, 0});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({40, 1, 40});
    return box;
  }

  engine::GameObject* Box(const char* name, const glm::vec3& at, const glm::vec3& size = glm::vec3(1.0f)) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }

  // A dynamic token: a disc with a rounded rim, its axis along y.
  engine::GameObject* Token(const glm::vec3& at, float radius = 0.5f, float height = 0.3f) {
    engine::GameObject* go = engine::GameObject::Create("token");
    go->transform().SetPosition(at);
    auto* rim = go->AddComponent<engine::CylinderCollider>();
    rim->SetRadius(radius), rim->SetHeight(height), rim->SetRoundedRim(true);
    go->AddComponent<engine::RigidBody>();
    return go;
  }

  engine::RigidBody* Ball(const glm::vec3& at, float radius = 0.5f) {
    engine::GameObject* go = engine::GameObject::Create("ball");
    go->transform().SetPosition(at);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return go->AddComponent<engine::RigidBody>();
  }

  engine::PhysicsWorld world_;
};
