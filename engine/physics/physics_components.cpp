// The physics components' side: joining and leaving the simulation, and what they ask of it.
#include "engine/physics/collider_geometry.h"
#include "engine/physics/physics_system.h"
#include "platform/physics.h"

namespace kl {

using engine::PhysicsSystem;

// Remove returns at once when no proxy is held, so coming here after OnDisable does no harm.
Rigidbody::~Rigidbody() {
  if (auto* s = PhysicsSystem::Current()) s->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (auto* s = PhysicsSystem::Current()) s->Add(*this);
}

void Rigidbody::OnDisable() {
  if (auto* s = PhysicsSystem::Current()) s->Remove(*this);
}

Vector3 Rigidbody::Velocity() const {
  // A joined body answers with Bullet's velocity. velocity_ serves while no system exists; Add
  // hands it to the Bullet body and Remove copies the last velocity back.
  if (auto* s = PhysicsSystem::Current()) return s->Velocity(*this);
  return velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (auto* s = PhysicsSystem::Current()) {
    s->SetVelocity(*this, velocity);
  } else {
    velocity_ = velocity;
  }
}

Collider::~Collider() {
  if (auto* s = PhysicsSystem::Current()) s->Remove(*this);
}

void Collider::OnEnable() {
  if (auto* s = PhysicsSystem::Current()) s->Add(*this);
}

void Collider::OnDisable() {
  if (auto* s = PhysicsSystem::Current()) s->Remove(*this);
}

kl::Bounds Collider::Bounds() const {
  // A disabled collider yields a default box. Otherwise the box is worked out from the transform
  // as it stands, not from the Bullet object, so a move made since the last step already counts.
  if (!IsActiveAndEnabled()) return {};
  const Transform& t = transform();
  return engine::ShapeBounds(engine::ScaleShape(engine::ReadShape(*this), t.LossyScale()),
                             t.Position(), t.Rotation());
}

Rigidbody* Collider::AttachedRigidbody() const {
  auto* s = PhysicsSystem::Current();
  return s ? s->AttachedRigidbody(*this) : nullptr;
}

KL_REGISTER(Rigidbody);
KL_REGISTER(BoxCollider);
KL_REGISTER(SphereCollider);
KL_REGISTER(CapsuleCollider);

}  // namespace kl
