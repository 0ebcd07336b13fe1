#pragma once
// The physics facility behind platform/physics.h: one Bullet dynamics world per game world.
//
// Colliders and bodies register when they are enabled and leave when they are disabled or
// destroyed; what they change in between is taken up at the start of each fixed step:
//  FixedStep  1. settings (gravity, the layer matrix), then every collider and body is compared
//                with what the simulation holds: fields, layer, its object's pose and scale;
//             2. colliders and bodies that are new or changed are (re)built (Flush);
//             3. Bullet steps once by the fixed step;
//             4. dynamic bodies write their pose back to their objects' transforms;
//             5. the pairs touching triggers are compared with the step before.
//  AfterFixedStep  the new trigger entries are delivered (OnTriggerEnter).
// Queries Flush first, so a collider enabled since the last step is found at its place now.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/trigger_pairs.h"
#include "platform/physics.h"

namespace kl::engine {

struct BodyProxy;

// A collider as the simulation holds it.
struct ColliderProxy {
  Collider* collider = nullptr;
  size_t slot = 0;        // position in the system's list
  bool attached = false;  // placed in the simulation; otherwise waiting to be (re)built
  bool trigger = false;   // isTrigger when it was placed
  ShapeParams params;     // what its shape was built from
  Vector3 scale;          // the world scale its shape was built for
  Vector3 center;         // its local centre at that scale
  std::unique_ptr<btCollisionShape> shape;
  BodyProxy* body = nullptr;  // the body it moves with; nullptr for static geometry
  // Its own collision object, for static geometry and for triggers. A solid collider of a body
  // has none: it is part of the body's shape.
  std::unique_ptr<btCollisionObject> object;
  int layer = 0;     // its object's layer when it was last placed
  Vector3 position;  // its object's pose when it was last placed
  Quaternion rotation;
};

// A rigid body as the simulation holds it.
struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  size_t slot = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // when its shape has several parts
  std::vector<ColliderProxy*> parts;          // its solid colliders, in the order of its shape
  std::vector<ColliderProxy*> followers;      // its trigger colliders
  // Where the body's centre sits in its object's frame (the centre of a single collider); the
  // body is turned as its object is.
  btVector3 centre{0, 0, 0};
  bool inWorld = false;
  bool dirty = false;  // to be rebuilt before the next step or query
  // What it was built from.
  float mass = 0;
  bool useGravity = true, isKinematic = false, freezeRotation = false;
  int layer = 0;
  Vector3 position;  // its object's pose as last synchronised
  Quaternion rotation;
  Vector3 scale;
};

class PhysicsSystem final : public System {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The physics of the current world, or nullptr when there is none.
  static PhysicsSystem* Current();

  void FixedStep(float dt) override;
  void SceneReplaced() override;
  void AfterFixedStep() override;

  // Components joining and leaving the simulation (OnEnable, OnDisable, destruction).
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& rigidbody);
  void Remove(Rigidbody& rigidbody);

  Vector3 Velocity(const Rigidbody& rigidbody) const;
  void SetVelocity(Rigidbody& rigidbody, Vector3 velocity);
  Rigidbody* AttachedRigidbody(const Collider& collider) const;

  // Queries (physics_queries.cpp). With `out`, every overlapping collider is added to it once;
  // without, the test stops at the first. Returns whether anything overlaps.
  bool OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, uint32_t mask,
                  std::vector<Collider*>* out);
  bool OverlapSphere(Vector3 center, float radius, uint32_t mask, std::vector<Collider*>* out);
  bool OverlapCapsule(Vector3 point0, Vector3 point1, float radius, uint32_t mask,
                      std::vector<Collider*>* out);
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
               RaycastHit* hit);

  // Physics::QueryEpoch: counted over every world of the process.
  static uint64_t QueryEpoch();

  // The collider behind a Bullet object (and child index for a body of several parts).
  static Collider* ColliderOf(const btCollisionObject* object, int child);

 private:
  void MakeWorld();
  void Flush();
  void SyncSettings();
  void SyncColliders();
  void SyncBodies();
  void WriteBack();
  void CollectTriggers();

  BodyProxy* FindBody(const Collider& collider) const;
  void Attach(ColliderProxy& p);
  void Detach(ColliderProxy& p);
  void Reattach(ColliderProxy& p);
  void PlaceOwnObject(ColliderProxy& p);
  void MarkDirty(BodyProxy& b);
  void Rebuild(BodyProxy& b);
  void AddToWorld(btCollisionObject& object, int layer, bool solid);
  bool Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask,
               std::vector<Collider*>* out);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  btEmptyShape emptyShape_;

  // Shapes and the object that queries test with, reused from query to query.
  btVector3 queryBoxHalf_{0.5f, 0.5f, 0.5f};
  btBoxShape queryBox_{queryBoxHalf_};
  btSphereShape querySphere_{0.5f};
  btCapsuleShape queryCapsule_{0.5f, 1.0f};
  btCollisionObject queryObject_;

  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  std::vector<ColliderProxy*> pending_;  // colliders to attach at the next Flush
  std::vector<BodyProxy*> dirtyBodies_;  // bodies to rebuild at the next Flush
  TriggerPairs triggers_;
  int triggerObjects_ = 0;  // trigger colliders in the simulation
  Vector3 gravity_;
  unsigned matrixVersion_ = 0;
  static inline uint64_t queryEpoch_ = 0;
};

}  // namespace kl::engine
