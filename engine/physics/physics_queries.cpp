// Overlap tests and ray casts: Bullet's collision-world queries, with one reused shape of each
// kind and one reused query object, filtered by layer mask and never reporting triggers.
#include <algorithm>
#include <memory>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_system.h"
#include "platform/log.h"

namespace kl {

namespace engine {

namespace {

// Raycast shortens longer rays to this, so a maxDistance of 50000 finds nothing beyond 10000. Hit
// distances are then fractions of the shortened length.
constexpr float kMaxRayDistance = 10000.0f;

// Solid colliders on the layers of the mask.
bool Wanted(const btBroadphaseProxy* proxy, uint32_t mask) {
  // The group holds the object's layer as one bit, so layer 3 is 8 and passes a mask of 12 but not
  // one of 4. A body without colliders is filed under group 0 and fails for any mask.
  if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
  return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
}

// Works in two ways: with an output list it gathers the touched colliders, without one it merely
// answers whether there is a touch.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject& query, uint32_t mask, std::vector<Collider*>* out)
      : query_(query), mask_(mask), out_(out) {}

  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // contactTest has no way to stop early, so after the first touch the remaining candidates are
    // refused here, which spares their narrow-phase tests.
    if (found && !out_) return false;
    return Wanted(proxy, mask_);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points of shapes that are close but still apart, with a positive
    // distance. Exactly 0 counts as touching.
    if (point.getDistance() > 0) return 0;
    found = true;
    if (!out_) return 0;
    // Bullet may pass the pair in either order, so the query object is recognised by its address.
    // The other side's m_index tells which child of a compound was touched.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == &query_ ? w1 : w0;
    Collider* c = PhysicsSystem::ColliderOf(other->getCollisionObject(), other->m_index);
    // One collider can give several contact points, and it must appear in the list once.
    if (c && std::find(out_->begin(), out_->end(), c) == out_->end()) out_->push_back(c);
    return 0;
  }

 private:
  const btCollisionObject& query_;
  uint32_t mask_;
  std::vector<Collider*>* out_;
};

// The nearest solid collider on the mask's layers along a ray. Single boxes (walls, floors,
// props) are tested exactly here: Bullet's convex ray casts miss long boxes (a street-long floor)
// at scattered points far from their centre. Every other shape goes to Bullet's own test.
class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(uint32_t mask, const btVector3& from, const btVector3& to)
      : mask_(mask), from_(from), to_(to) {}

  bool Hit() const { return nearest_ != nullptr; }
  btScalar fraction() const { return fraction_; }
  const btCollisionObject* object() const { return nearest_; }
  int child() const { return child_; }
  const btVector3& normal() const { return normal_; }

  // Bullet asks this for the objects its broadphase finds along the ray. A box hit is recorded
  // here as a side effect and false is returned, so Bullet does not test the box a second time.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!Wanted(proxy, mask_)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    const btTransform& pose = object->getWorldTransform();
    const btTransform toLocal = pose.inverse();
    // In the box's own frame it is axis-aligned around the origin. The pose has no scale, so a
    // fraction along the local ray is the same fraction along the world ray.
    const btVector3 from = toLocal * from_, to = toLocal * to_;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    // A ray that starts inside a box does not report it (as Bullet's own test does not).
    if (from.absolute().x() <= half.x() && from.absolute().y() <= half.y() &&
        from.absolute().z() <= half.z()) {
      return false;
    }
    // btRayAabb takes param as the far limit and overwrites it with the entry fraction, so boxes
    // behind the nearest hit drop out. On a 10 unit ray, a face 4 units away gives 0.4.
    btScalar param = fraction_;
    btVector3 normal;
    if (btRayAabb(from, to, -half, half, param, normal) && param < fraction_) {
      fraction_ = param;
      nearest_ = object;
      child_ = -1;
      if (normal.dot(to - from) > 0) normal = -normal;  // the face the ray meets faces it
      // A direction is turned by the basis alone; the position of the box must not enter.
      normal_ = pose.getBasis() * normal;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Box hits lower fraction_ but not Bullet's m_closestHitFraction, so Bullet can still report
    // something farther. With a box at 0.4, a shape reported at 0.6 is dropped here.
    if (r.m_hitFraction >= fraction_) return fraction_;
    m_closestHitFraction = fraction_ = r.m_hitFraction;
    m_collisionObject = nearest_ = r.m_collisionObject;
    // For compounds Bullet puts the child's index into m_triangleIndex; ColliderOf turns it into a
    // collider. -1 stands for no child.
    child_ = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal_ = normalInWorldSpace
                  ? r.m_hitNormalLocal
                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

 private:
  uint32_t mask_;
  btVector3 from_, to_;
  // The nearest hit so far; written from needsCollision, which Bullet declares const.
  mutable btScalar fraction_ = 1;
  mutable const btCollisionObject* nearest_ = nullptr;
  mutable int child_ = -1;
  mutable btVector3 normal_{0, 0, 0};
};

// Rebuilds a query shape in place when its sizes change (no allocation).
template <class Shape, class... Args>
void Resize(Shape& shape, Args... args) {
  // The new shape stands at the old address, so a pointer to it held by queryObject_ stays usable.
  // The arguments are taken by value, as they must outlive the destroyed shape.
  std::destroy_at(&shape);
  std::construct_at(&shape, args...);
}

bool Finite(float v) {
  return std::isfinite(v);
}

Quaternion Orientation(Quaternion q) {
  // n is the squared length, so the limit corresponds to a length of 1e-6. A quaternion that
  // short, such as all zeros, has no direction to normalize and counts as no rotation.
  float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return n > 1e-12f ? q.Normalized() : Quaternion::Identity();
}

}  // namespace

bool PhysicsSystem::Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask,
                            std::vector<Collider*>* out) {
  // Colliders and bodies that joined or were marked since the last step must be in the world
  // before it is asked. Flush does not look for moved transforms; FixedStep does that.
  Flush();
  queryObject_.setCollisionShape(&shape);
  queryObject_.setWorldTransform(pose);
  OverlapCallback callback(queryObject_, mask, out);
  // The query object is not added to the world, so it takes no part in the simulation and other
  // queries do not find it.
  world_->contactTest(&queryObject_, callback);
  return callback.found;
}

bool PhysicsSystem::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                               uint32_t mask, std::vector<Collider*>* out) {
  if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(rotation)) return false;
  // Negative extents count by their size, so (-1, 2, 1) tests the same box as (1, 2, 1).
  btVector3 half(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
  // The size last built is remembered, so a run of tests with one size reuses the shape.
  if (!(queryBoxHalf_ == half)) {
    queryBoxHalf_ = half;
    Resize(queryBox_, half);
  }
  return Overlap(queryBox_, ToBt(center, Orientation(rotation)), mask, out);
}

bool PhysicsSystem::OverlapSphere(Vector3 center, float radius, uint32_t mask,
                                  std::vector<Collider*>* out) {
  if (!IsFinite(center) || !Finite(radius)) return false;
  radius = std::fabs(radius);
  // A sphere can take a new radius in place, with no need for Resize.
  if (querySphere_.getRadius() != radius) querySphere_.setUnscaledRadius(radius);
  return Overlap(querySphere_, ToBt(center, Quaternion::Identity()), mask, out);
}

bool PhysicsSystem::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, uint32_t mask,
                                   std::vector<Collider*>* out) {
  if (!IsFinite(point0) || !IsFinite(point1) || !Finite(radius)) return false;
  radius = std::fabs(radius);
  Vector3 line = point1 - point0;
  if (line.y < 0) line = -line;  // the capsule is the same either way up; keep it upright
  // The length runs between the centres of the end spheres. Points (0, 1, 0) and (0, 3, 0) with
  // radius 0.5 give length 2, half height 1 and centre y 2, for a capsule 3 high in all.
  float length = line.Magnitude();
  bool upright = line.x == 0 && line.z == 0;
  // Coincident points have no direction to turn to, and dividing by their length would fail; they
  // keep the identity rotation and act as a sphere.
  Quaternion rotation = !upright && length > 1e-6f
                            ? Quaternion::FromToRotation(Vector3::Up(), line / length)
                            : Quaternion::Identity();
  if (queryCapsule_.getRadius() != radius || queryCapsule_.getHalfHeight() != 0.5f * length) {
    Resize(queryCapsule_, radius, length);
  }
  return Overlap(queryCapsule_, ToBt((point0 + point1) * 0.5f, rotation), mask, out);
}

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                            RaycastHit* hit) {
  if (!IsFinite(origin) || !IsFinite(direction) || !Finite(maxDistance) || maxDistance <= 0) {
    return false;
  }
  Vector3 dir = direction.Normalized();
  // A direction that normalizes to zero would make a ray without length, so nothing is hit.
  if (dir.SqrMagnitude() == 0) return false;
  float distance = std::min(maxDistance, kMaxRayDistance);
  Flush();
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
  RayCallback callback(mask, from, to);
  // The GJK cast is the more exact one for the boxes inside compound bodies too.
  callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  world_->rayTest(from, to, callback);
  if (!callback.Hit()) return false;
  // A null hit asks for the yes or no alone. With a cast distance of 20 and a fraction of 0.25,
  // the point lies 5 units from the origin.
  if (hit) {
    float fraction = callback.fraction();
    hit->point = origin + dir * (distance * fraction);
    hit->distance = distance * fraction;
    btVector3 normal = callback.normal();
    hit->normal = ToKl(normal.safeNormalize());
    hit->collider = ColliderOf(callback.object(), callback.child());
  }
  return true;
}

}  // namespace engine

namespace {
engine::PhysicsSystem* Simulation() {
  engine::PhysicsSystem* s = engine::PhysicsSystem::Current();
  // The callers test the null returned here and give an empty list or false.
  if (!s) Log::Error("a physics query was made without a world; it finds nothing");
  return s;
}
}  // namespace

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                           LayerMask mask) {
  std::vector<Collider*> out;
  if (auto* s = Simulation()) s->OverlapBox(center, halfExtents, rotation, mask.bits, &out);
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask) {
  std::vector<Collider*> out;
  if (auto* s = Simulation()) s->OverlapSphere(center, radius, mask.bits, &out);
  return out;
}

bool Physics::CheckSphere(Vector3 center, float radius, LayerMask mask) {
  auto* s = Simulation();
  // The null list makes the callback settle for the first touch, which is cheaper than gathering
  // colliders.
  return s && s->OverlapSphere(center, radius, mask.bits, nullptr);
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                               LayerMask mask) {
  std::vector<Collider*> out;
  if (auto* s = Simulation()) s->OverlapCapsule(point0, point1, radius, mask.bits, &out);
  return out;
}

bool Physics::CheckCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask) {
  auto* s = Simulation();
  return s && s->OverlapCapsule(point0, point1, radius, mask.bits, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                      RaycastHit* hit) {
  auto* s = Simulation();
  return s && s->Raycast(origin, direction, maxDistance, mask.bits, hit);
}

// The number changes when colliders or bodies join or leave and at a fixed step, so results kept
// from a query can be checked for age.
uint64_t Physics::QueryEpoch() {
  return engine::PhysicsSystem::QueryEpoch();
}

}  // namespace kl
