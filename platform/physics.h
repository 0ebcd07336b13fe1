#pragma once
// 3D physics: rigid bodies, colliders and trigger volumes, overlap tests and ray casts, layers
// and the layer collision matrix. Main thread only.
//
// When things happen (see engine/core/world.h for the whole frame):
//  - The simulation advances in the world's fixed steps (0.02 s of game time each), after
//    FixedUpdate. A slower time scale runs fewer fixed steps; a time scale of 0 runs none.
//  - Before each step the physics takes up what changed since the last one: colliders and bodies
//    enabled or disabled, their fields, their objects' layers and transforms (an object moved
//    with SetPosition takes its body along). After the step each body writes its pose back to
//    its object's transform.
//  - Trigger entries found by a step are delivered right after it (OnTriggerEnter), never
//    inside it.
//  - Queries see colliders where the last step left them; a collider enabled since then is
//    seen at the place its object has now. They never report trigger colliders.
//
// A collider without a Rigidbody on its object or on a parent is static level geometry. A body's
// solid colliders (on its object and on children without a body of their own) make up its shape
// and take part with the layer of the body's object; its trigger colliders follow it. Colliders
// on children keep their place within the body until the body or they are enabled again, as
// does a collider re-parented into or out of a body.
//
// Trigger entries need a body on at least one side (a kinematic one will do): static colliders
// overlapping a static trigger report nothing.
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/layers.h"
#include "platform/math.h"

namespace kl {

namespace engine {
class PhysicsSystem;
struct BodyProxy;
struct ColliderProxy;
}  // namespace engine

class Rigidbody final : public Component {
  KL_TYPE(Rigidbody)
 public:
  float mass = 1.0f;            ///< kilograms; values below 0.0001 count as 0.0001
  bool useGravity = true;       ///< the world's gravity pulls it
  bool isKinematic = false;     ///< moved only by its transform; pushes bodies, is not pushed
  bool freezeRotation = false;  ///< contacts never turn it; its rotation is its transform's

  ~Rigidbody() override;

  // Linear velocity in units per second. A velocity written in a frame takes effect at the next
  // fixed step (positions do not change before it); reading returns the last one written or the
  // one the last step left. Ignored for kinematic bodies.
  // A velocity that is not a number is refused with an error log line.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);

  // Joining and leaving the simulation (component hooks).
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
  }

 private:
  friend class engine::PhysicsSystem;
  Vector3 velocity_;  // the velocity while the body is not simulated (disabled, inactive)
  engine::BodyProxy* proxy_ = nullptr;
};

enum class ColliderKind { Box, Sphere, Capsule };

// The base of the collider types. Its Component enabled flag switches it off and on.
class Collider : public Component {
  KL_TYPE(Collider)
 public:
  bool isTrigger = false;  ///< reports entries (OnTriggerEnter) and blocks nothing

  ~Collider() override;

  // Which of the collider types this is.
  virtual ColliderKind Kind() const = 0;
  // The world-space axis-aligned box around the collider as its transform places it now; empty
  // (zero centre and size) while the collider is disabled or its object inactive.
  kl::Bounds Bounds() const;
  // The body it moves with, or nullptr for static geometry (also while it is not simulated).
  Rigidbody* AttachedRigidbody() const;

  // Joining and leaving the simulation (component hooks).
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger); }

 private:
  friend class engine::PhysicsSystem;
  engine::ColliderProxy* proxy_ = nullptr;
};

class BoxCollider final : public Collider {
  KL_TYPE_DERIVED(BoxCollider, Collider)
 public:
  Vector3 center;                 ///< centre in the object's local space, units
  Vector3 size = Vector3::One();  ///< edge lengths in the object's local space, units

  ColliderKind Kind() const override { return ColliderKind::Box; }

  static void Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size).NotNegative();
  }
};

class SphereCollider final : public Collider {
  KL_TYPE_DERIVED(SphereCollider, Collider)
 public:
  Vector3 center;       ///< centre in the object's local space, units
  float radius = 0.5f;  ///< units, scaled by the largest axis of the object's scale

  ColliderKind Kind() const override { return ColliderKind::Sphere; }

  static void Describe(TypeBuilder<SphereCollider>& t) {
    t.Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius)
        .NotNegative();
  }
};

class CapsuleCollider final : public Collider {
  KL_TYPE_DERIVED(CapsuleCollider, Collider)
 public:
  Vector3 center;       ///< centre in the object's local space, units
  float radius = 0.5f;  ///< units, scaled by the larger of the two other axes' scale
  float height = 2.0f;  ///< total height including both caps, units, scaled along the axis
  int direction = 1;    ///< the capsule's long axis in local space: 0 X, 1 Y, 2 Z

  ColliderKind Kind() const override { return ColliderKind::Capsule; }

  static void Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .NotNegative()
        .Field("height", &CapsuleCollider::height)
        .NotNegative()
        .Field("direction", &CapsuleCollider::direction);
  }
};

struct RaycastHit {
  Vector3 point;                 ///< where the ray met the collider, world space
  Vector3 normal;                ///< the collider's surface normal there, unit length
  float distance = 0;            ///< from the ray's origin to the point, units
  Collider* collider = nullptr;  ///< what was hit
};

namespace Physics {
// The gravity of the simulation, units per second squared; (0, -9.81, 0) unless set. A
// process-wide setting, taken up at the next fixed step; one that is not a number is refused
// with an error log line.
Vector3 Gravity();
void SetGravity(Vector3 gravity);

// Makes colliders on layers a and b pass through each other (ignore = true) or collide again
// (false); triggers between them report nothing either. Layers outside 0..31 are refused with an
// error log line. A process-wide setting, taken up at the next fixed step.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
// Whether layers a and b are set to pass through each other; false for layers outside 0..31.
bool GetIgnoreLayerCollision(int a, int b);

// Overlap tests against the colliders on the layers of `mask`, trigger colliders left out. The
// list holds each overlapping collider once; an empty list (or false) when nothing overlaps, the
// sizes are not finite, or there is no world.
//  - a box by its centre, half sizes (units) and rotation;
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                  Quaternion rotation = Quaternion::Identity(),
                                  LayerMask mask = LayerMask::Everything());
//  - a sphere by its centre and radius (units);
std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                     LayerMask mask = LayerMask::Everything());
bool CheckSphere(Vector3 center, float radius, LayerMask mask = LayerMask::Everything());
//  - a capsule by the centres of its two end spheres and its radius (units).
std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                      LayerMask mask = LayerMask::Everything());
bool CheckCapsule(Vector3 point0, Vector3 point1, float radius,
                  LayerMask mask = LayerMask::Everything());

// Casts a ray from `origin` along `direction` (any length but zero) for at most `maxDistance`
// units (capped at 10000) against the colliders on the layers of `mask`, triggers left out.
// True when it hits; `hit`, when given, then describes the nearest hit. False (and `hit`
// untouched) on a miss, a zero direction, a distance that is not positive or not finite, or when
// there is no world.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
             LayerMask mask = LayerMask::Everything(), RaycastHit* hit = nullptr);

// A number that changes whenever what the queries above can find may have changed: at every
// fixed step, and when a collider or body joins or leaves the simulation (between steps, moving
// an object is taken up only at the next step). While it stays the same, a query asked again
// with the same arguments gives the same answer, so a caller may keep that answer. Never goes
// back to an earlier value, also across worlds. Main thread.
uint64_t QueryEpoch();
}  // namespace Physics

}  // namespace kl
