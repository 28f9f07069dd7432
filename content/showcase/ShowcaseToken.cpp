/*
 * Makes the toy tokens and switches them between two states: simulated in the heap, or moved by
 * tweens in the tray. inHeap tells which one holds; the picker and the tray read it before they
 * touch a token. LeaveHeap and ReturnToHeap change the body, the collider and the flag together,
 * and Update watches over tokens in the heap.
 */
#include "content/showcase/ShowcaseToken.h"

#include "content/showcase/TokenArt.h"
#include "engine/core/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace content {

ShowcaseToken* ShowcaseToken::Create(int kind, engine::Transform* parent, const glm::vec3& position,
                                     const glm::vec3& euler) {
  auto* go = engine::GameObject::Create("Token_" + std::to_string(kind), parent);
  go->SetTag("Emoji");
  go->SetLayer(engine::kLayerObjects);
  go->transform().SetPosition(position);
  go->transform().SetEulerAngles(euler);
  TokenArt& art = TokenArt::Get();
  go->AddComponent<engine::MeshRenderer>(art.mesh(), art.MaterialFor(kind));
  auto* collider = go->AddComponent<engine::CylinderCollider>();
  collider->SetDirection(engine::ColliderAxis::Z);
  collider->SetRoundedRim(true);  // as the token mesh is
  collider->SetRadius(TokenArt::kRadius);
  collider->SetHeight(TokenArt::kThickness);
  collider->SetFriction(0.55f);
  collider->SetBounciness(0.15f);
  auto* body = go->AddComponent<engine::RigidBody>();
  body->SetMass(1.0f);
  body->SetAngularDrag(0.3f);
  auto* token = go->AddComponent<ShowcaseToken>();
  token->kind = kind;
  return token;
}

void ShowcaseToken::Highlight(bool on) {
  // A repeated call must not kill and restart the running scale tween.
  if (on == highlighted) return;
  highlighted = on;
  engine::Tweens::Kill(&transform());
  engine::Tweens::Scale(transform(), on ? 1.1f : 1.0f, 0.1f);
  gameObject().SetLayerRecursively(on ? engine::kLayerHighlight : engine::kLayerObjects);
}

void ShowcaseToken::LeaveHeap() {
  inHeap = false;
  if (auto* body = gameObject().GetComponent<engine::RigidBody>()) body->SetKinematic(true);
  // As a trigger it no longer pushes the heap's tokens aside while it flies out.
  if (auto* c = gameObject().GetComponent<engine::Collider>()) c->SetTrigger(true);
}

void ShowcaseToken::ReturnToHeap(const glm::vec3& dropPoint) {
  // Comes first, or a tween still running from the tray would go on moving or shrinking the token
  // after the reset.
  engine::Tweens::Kill(&transform());
  // Set directly, since Highlight(false) would start a scale tween against the reset below.
  highlighted = false;
  gameObject().SetLayerRecursively(engine::kLayerObjects);
  transform().SetLocalScale(glm::vec3(1.0f));
  transform().SetPosition(dropPoint);
  transform().SetEulerAngles({engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f), 0.0f});
  if (auto* c = gameObject().GetComponent<engine::Collider>()) c->SetTrigger(false);
  // Simulation resumes after the token has been moved, so it starts from the drop point and not
  // from the tray.
  if (auto* body = gameObject().GetComponent<engine::RigidBody>()) {
    body->SetKinematic(false);
    body->SetVelocity({0.0f, -4.0f, 0.0f});
  }
  inHeap = true;
}

void ShowcaseToken::Update() {
  // The tray still lists a token that has left the heap, so it must not be pulled back from here.
  if (!inHeap) return;
  // Pull back anything the heap threw out of the box.
  const glm::vec3 p = transform().position();
  // The limits lie well outside the box, whose inside ends at 6.2 in x. A token at x = 12.5 is
  // dropped again from height 8 at a random point inside the walls.
  if (p.y < -3.0f || std::abs(p.x) > 12.0f || std::abs(p.z) > 14.0f)
    ReturnToHeap({engine::Random::Range(-4.0f, 4.0f), 8.0f, engine::Random::Range(-3.0f, 5.0f)});
}

}  // namespace content
