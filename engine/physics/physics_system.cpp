/*
 * Mirrors colliders and rigidbodies as Bullet objects and runs the simulation over them. A
 * component gets a proxy on joining, but the Bullet work waits in pending_ and dirtyBodies_ until
 * Flush attaches colliders and then rebuilds bodies. A fixed step takes in changed settings,
 * colliders and bodies, flushes, steps Bullet, writes poses back to the transforms and gathers
 * trigger overlaps, which AfterFixedStep delivers. Solid colliders under a body become parts of
 * its shape; triggers and colliders without a body have objects of their own.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/system_registry.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_settings.h"
#include "platform/log.h"

namespace kl::engine {

namespace {

// Null while no system exists, which the components and the public queries test for.
PhysicsSystem* g_current = nullptr;

// What a Bullet object stands for (its user index; the user pointer is the proxy).
enum ObjectKind { kQueryObject = 0, kColliderObject = 1, kBodyObject = 2 };

// Gives the body an object belongs to, or null for a collider without one. The user index must be
// read first, as it decides which proxy type the user pointer is cast to.
const BodyProxy* OwnerOf(const btCollisionObject* o) {
  switch (o->getUserIndex()) {
    case kColliderObject:
      return static_cast<const ColliderProxy*>(o->getUserPointer())->body;
    case kBodyObject:
      return static_cast<const BodyProxy*>(o->getUserPointer());
    default:
      return nullptr;
  }
}

// Which pairs the broadphase hands on: those the layer matrix lets collide, except pairs that
// nothing could come of (two static objects; two solids that no body moves) and pairs within
// one body.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must accept each other. A body without colliders has group and mask 0 and so
    // pairs with nothing.
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
      return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
      // What gets past these two tests has a kinematic object in it and at least one trigger, such
      // as a trigger carried by a body against a static wall.
      if (a->isStaticObject() && b->isStaticObject()) return false;
      if (a->hasContactResponse() && b->hasContactResponse()) return false;
    }
    const BodyProxy* owner = OwnerOf(a);
    // Two colliders without a body both have a null owner, and that must not count as sharing one.
    return owner == nullptr || owner != OwnerOf(b);
  }
};

// Objects on a layer number outside 0..31 count as being on layer 0.
int ValidLayer(int layer) {
  return layer >= 0 && layer < 32 ? layer : 0;
}
int Group(int layer) {
  // Layer 3 gives 8. Layer 31 uses the sign bit, hence the unsigned shift before the cast.
  return static_cast<int>(1u << ValidLayer(layer));
}
int Mask(int layer) {
  // The row is copied into Bullet when an object is filed, so a later matrix change reaches it
  // only by filing it again, as SyncSettings does.
  return static_cast<int>(Settings().collides[static_cast<size_t>(ValidLayer(layer))]);
}

// Bullet keeps contact manifolds and collision algorithms in pools it writes through when it
// makes them: 4096 of each by default, 4.4 MB touched page by page before the first scene loads
// (a fifth of a headless start). A street holds far fewer pairs at once; beyond the pool Bullet
// takes each one from the heap, with the same results.
btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

PhysicsSystem::PhysicsSystem()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(CollisionPools())),
      filter_(std::make_unique<PairFilter>()) {
  // Must come before MakeWorld, which passes gravity_ to the new world.
  gravity_ = Settings().gravity;
  MakeWorld();
  matrixVersion_ = Settings().matrixVersion;
  queryObject_.setUserIndex(kQueryObject);
  g_current = this;
}

void PhysicsSystem::MakeWorld() {
  // The world points to the solver, broadphase and dispatcher, so it goes first. The old
  // dispatcher is replaced only after its users are gone.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  // The pair cache belongs to the new broadphase, so the filter has to be set again for a new
  // world, as does gravity.
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
}

// Bullet's world remembers its past: the broadphase numbers its objects in the order they came
// and keeps its tree and pair lists in the shape that order left, and the order of contacts
// follows; objects pushing each other then end a few ulps apart in a world that held other
// scenes before. A world the last scene left empty is made anew, so a scene plays the same
// whatever was loaded before it (a level resumed from its save plays as it did).
void PhysicsSystem::SceneReplaced() {
  // Objects still filed would be left pointing into a destroyed broadphase, so a world in use is
  // kept. Proxies waiting for Flush are in no world and do not prevent a new one.
  if (world_->getNumCollisionObjects() == 0) MakeWorld();
}

PhysicsSystem::~PhysicsSystem() {
  // The components are gone by now; only the Bullet objects are left to take apart.
  for (auto& b : bodies_) {
    // The world holds plain pointers, so objects are taken out before the proxies that own them
    // are cleared.
    if (b->inWorld) world_->removeRigidBody(b->body.get());
  }
  for (auto& c : colliders_) {
    if (c->object) world_->removeCollisionObject(c->object.get());
  }
  bodies_.clear();
  colliders_.clear();
  if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
  return g_current;
}

// ---------------------------------------------------------------------------------------------
// Joining and leaving

void PhysicsSystem::Add(Collider& collider) {
  // A proxy means it has already joined; a second one would put the same collider into the world
  // twice.
  if (collider.proxy_) return;
  ++queryEpoch_;
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &collider;
  // Remembering its place lets Remove find the proxy without a search.
  p->slot = colliders_.size();
  collider.proxy_ = p.get();
  // The shape and object are made at the next Flush, from the values the component holds then.
  pending_.push_back(p.get());
  colliders_.push_back(std::move(p));
}

void PhysicsSystem::Remove(Collider& collider) {
  ColliderProxy* p = collider.proxy_;
  if (!p) return;
  ++queryEpoch_;
  triggers_.Forget(collider);
  // Takes the object out of the world and the proxy out of its body's lists. This and the erase
  // from pending_ must precede pop_back, which frees the proxy those lists point to.
  Detach(*p);
  std::erase(pending_, p);
  collider.proxy_ = nullptr;
  size_t slot = p->slot;
  // The last proxy fills the gap: removing slot 1 of 4 moves the one at 3 to 1 and corrects its
  // slot. If the last one is leaving, it is swapped with itself.
  std::swap(colliders_[slot], colliders_.back());
  colliders_[slot]->slot = slot;
  colliders_.pop_back();
}

void PhysicsSystem::Add(Rigidbody& rigidbody) {
  if (rigidbody.proxy_) return;
  ++queryEpoch_;
  auto b = std::make_unique<BodyProxy>();
  b->rigidbody = &rigidbody;
  b->slot = bodies_.size();
  // The mass of 1 and the empty shape are placeholders until Rebuild sets the real ones.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape_);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserIndex(kBodyObject);
  b->body->setUserPointer(b.get());
  b->body->setLinearVelocity(ToBt(rigidbody.velocity_));
  // FindBody accepts only rigidbodies that hold a proxy, so this must be set before the colliders
  // are attached again.
  rigidbody.proxy_ = b.get();
  // The pointer is moved into bodies_ on the next line, while the proxy itself stays where it is.
  BodyProxy& body = *b;
  bodies_.push_back(std::move(b));
  MarkDirty(body);
  // The colliders below it now move with it.
  for (Collider* c : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
    // Flush finds the nearest body anew, so a collider under a closer rigidbody goes back to that
    // one.
    if (c->proxy_) Reattach(*c->proxy_);
  }
}

void PhysicsSystem::Remove(Rigidbody& rigidbody) {
  BodyProxy* b = rigidbody.proxy_;
  if (!b) return;
  ++queryEpoch_;
  // Kept in the component, so a body that is enabled again goes on with the velocity it had.
  rigidbody.velocity_ = ToKl(b->body->getLinearVelocity());
  if (b->inWorld) world_->removeRigidBody(b->body.get());
  b->inWorld = false;
  // A copy is needed because Reattach erases the proxies from these very lists during the loop.
  std::vector<ColliderProxy*> carried = b->parts;
  carried.insert(carried.end(), b->followers.begin(), b->followers.end());
  for (ColliderProxy* p : carried)
    Reattach(*p);
  // Must follow the loop: detaching a part marks this body dirty and puts it back on the list,
  // which would then point to a freed proxy.
  std::erase(dirtyBodies_, b);
  // With no proxy here, FindBody passes this rigidbody by at the next Flush and goes on to one
  // farther up, if there is one.
  rigidbody.proxy_ = nullptr;
  size_t slot = b->slot;
  std::swap(bodies_[slot], bodies_.back());
  bodies_[slot]->slot = slot;
  bodies_.pop_back();
}

// Climbs from the collider's own object towards the root, so the nearest joined rigidbody wins.
BodyProxy* PhysicsSystem::FindBody(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
    for (const auto& c : t->gameObject().Components()) {
      if (auto* rb = dynamic_cast<const Rigidbody*>(c.get()); rb && rb->proxy_) return rb->proxy_;
    }
  }
  return nullptr;
}

void PhysicsSystem::Reattach(ColliderProxy& p) {
  Detach(p);
  // A proxy listed twice would be attached twice, with two objects or two entries in its body.
  if (std::find(pending_.begin(), pending_.end(), &p) == pending_.end()) pending_.push_back(&p);
}

void PhysicsSystem::Attach(ColliderProxy& p) {
  const Collider& c = *p.collider;
  p.trigger = c.isTrigger;
  // These copies are what SyncColliders later compares the component with.
  p.params = ReadShape(c);
  p.body = FindBody(c);
  p.attached = true;
  // A solid collider under a body gets no object of its own; the body is rebuilt with it as a
  // part.
  if (p.body && !p.trigger) {
    p.body->parts.push_back(&p);
    MarkDirty(*p.body);
    return;
  }
  // A trigger stays out of the body's shape, as it must not add to its inertia or push anything.
  // It is listed so that Remove can detach it with the body.
  if (p.body) p.body->followers.push_back(&p);
  PlaceOwnObject(p);
}

void PhysicsSystem::Detach(ColliderProxy& p) {
  if (!p.attached) return;
  if (p.object) {
    world_->removeCollisionObject(p.object.get());
    p.object.reset();
    // Reads the stored flag, not the component's, which may have changed since; the count has to
    // match what PlaceOwnObject added.
    if (p.trigger) --triggerObjects_;
  }
  if (BodyProxy* b = p.body) {
    if (std::find(b->parts.begin(), b->parts.end(), &p) != b->parts.end()) {
      std::erase(b->parts, &p);
      // Only parts are in the body's shape, so losing a follower needs no rebuild. MarkDirty also
      // takes the body out of the world before the part's shape can be freed.
      MarkDirty(*b);
    }
    std::erase(b->followers, &p);
  }
  p.body = nullptr;
  p.attached = false;
}

void PhysicsSystem::PlaceOwnObject(ColliderProxy& p) {
  const Collider& c = *p.collider;
  const Transform& t = c.transform();
  p.position = t.Position();
  p.rotation = t.Rotation();
  p.scale = t.LossyScale();
  p.layer = c.gameObject().Layer();
  ScaledShape scaled = ScaleShape(p.params, p.scale);
  // Kept in scaled form, so SyncColliders can move the object without working out the shape again.
  p.center = scaled.center;
  p.shape = MakeShape(scaled);
  p.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *p.object;
  o.setCollisionShape(p.shape.get());
  o.setUserIndex(kColliderObject);
  o.setUserPointer(&p);
  // An object carried by a body moves with it and is kinematic; one without a body is static.
  int flags = p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  if (p.body) o.setActivationState(DISABLE_DEACTIVATION);
  if (IsFinite(p.position) && IsFinite(p.rotation)) {
    // The centre is an offset in the collider's own frame and turns with it. A quarter turn about
    // Y carries a centre on the X axis onto the Z axis.
    o.setWorldTransform(ToBt(p.position, p.rotation) *
                        btTransform(btQuaternion::getIdentity(), ToBt(p.center)));
  } else {
    Log::Error("the collider on '" + c.gameObject().Name() +
               "' has a position or rotation that is not a number; it stays at the origin");
  }
  AddToWorld(o, p.layer, true);
  if (p.trigger) ++triggerObjects_;
}

void PhysicsSystem::AddToWorld(btCollisionObject& object, int layer, bool solid) {
  // Here solid means having a shape at all; triggers pass true as well. A body without one is
  // filed under 0, so it falls and moves but meets nothing.
  int group = solid ? Group(layer) : 0;
  int mask = solid ? Mask(layer) : 0;
  // Bodies need addRigidBody, since addCollisionObject would leave them out of the dynamics.
  if (auto* body = btRigidBody::upcast(&object)) {
    world_->addRigidBody(body, group, mask);
  } else {
    world_->addCollisionObject(&object, group, mask);
  }
}

void PhysicsSystem::MarkDirty(BodyProxy& b) {
  // Leaves the world at once, because its shape may be about to change or be freed. It returns
  // when Rebuild has run.
  if (b.inWorld) {
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  if (!b.dirty) {
    b.dirty = true;
    dirtyBodies_.push_back(&b);
  }
}

void PhysicsSystem::Rebuild(BodyProxy& b) {
  // Cleared before the pose check, so a body left out for a bad pose is neither dirty nor in the
  // world, the state SyncBodies looks for.
  b.dirty = false;
  const Rigidbody& rb = *b.rigidbody;
  const Transform& t = rb.transform();
  b.position = t.Position();
  b.rotation = t.Rotation();
  b.scale = t.LossyScale();
  b.layer = rb.gameObject().Layer();
  b.mass = rb.mass;
  b.useGravity = rb.useGravity;
  b.isKinematic = rb.isKinematic;
  b.freezeRotation = rb.freezeRotation;
  if (!IsFinite(b.position) || !IsFinite(b.rotation)) {
    Log::Error("the body on '" + rb.gameObject().Name() +
               "' has a position or rotation that is not a number; it is left out");
    return;
  }

  // The shape: one collider on the body's own object is used as it is, its centre becoming the
  // body's centre; several (or one on a child) make a compound.
  for (ColliderProxy* p : b.parts) {
    const Transform& pt = p->collider->transform();
    // Read again, as the fields may have changed since Attach.
    p->params = ReadShape(*p->collider);
    p->scale = pt.LossyScale();
    ScaledShape scaled = ScaleShape(p->params, p->scale);
    p->center = scaled.center;
    p->shape = MakeShape(scaled);
  }
  btCollisionShape* shape = &emptyShape_;
  std::unique_ptr<btCompoundShape> compound;
  b.centre.setValue(0, 0, 0);
  btTransform pose = ToBt(b.position, b.rotation);
  if (b.parts.size() == 1 && &b.parts[0]->collider->gameObject() == &rb.gameObject()) {
    shape = b.parts[0]->shape.get();
    // Bullet turns a body about its shape's centre. A body at y 5 with a box centre at y 1 and no
    // rotation is placed at y 6, and WriteBack takes the 1 off again.
    b.centre = ToBt(b.parts[0]->center);
  } else if (!b.parts.empty()) {
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    btTransform toBody = pose.inverse();
    for (ColliderProxy* p : b.parts) {
      const Transform& pt = p->collider->transform();
      // Brings the collider's world pose into the body's frame. Scale is already in the shape and
      // centre, so poses carry none.
      btTransform child = toBody * ToBt(pt.Position(), pt.Rotation()) *
                          btTransform(btQuaternion::getIdentity(), ToBt(p->center));
      // Children follow the order of b.parts, which ColliderOf relies on to turn a child index
      // into a collider.
      compound->addChildShape(child, p->shape.get());
    }
    shape = compound.get();
  }
  btRigidBody& body = *b.body;
  body.setCollisionShape(shape);
  // The old compound is freed here, after the body has been given its new shape.
  b.compound = std::move(compound);

  // (A mass of 0 marks the body static; the flags are set after it.)
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.isKinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // A mass of 0 would make Bullet treat the body as static, so 0 and negative masses become
    // 0.0001.
    float mass = std::max(b.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // Bullet reads zero inertia as one that cannot be turned, which suits frozen bodies and those
    // without a shape.
    if (!b.freezeRotation && shape != &emptyShape_) shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(flags);
  }
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  if (b.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
  body.setFlags(b.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                             : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setActivationState(DISABLE_DEACTIVATION);
  // Moves the origin to the centre of mass, with the offset turned by the body's rotation.
  pose.setOrigin(pose(b.centre));
  body.setCenterOfMassTransform(pose);
  // The inertia in world axes depends on the rotation just set.
  body.updateInertiaTensor();
  AddToWorld(body, b.layer, shape != &emptyShape_);
  // Must follow AddToWorld, which applies the world's gravity to bodies that accept it. For the
  // others it changes nothing, so an earlier gravity has to be cleared here.
  body.setGravity(b.useGravity ? world_->getGravity() : btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsSystem::Flush() {
  // Colliders come first, since attaching a part marks its body dirty. The lists are swapped out
  // so that they can be added to while a batch runs.
  while (!pending_.empty()) {
    std::vector<ColliderProxy*> batch;
    batch.swap(pending_);
    for (ColliderProxy* p : batch)
      Attach(*p);
  }
  if (dirtyBodies_.empty()) return;
  std::vector<BodyProxy*> batch;
  batch.swap(dirtyBodies_);
  for (BodyProxy* b : batch)
    Rebuild(*b);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsSystem::SyncSettings() {
  const PhysicsSettings& s = Settings();
  if (!(s.gravity == gravity_)) {
    gravity_ = s.gravity;
    world_->setGravity(ToBt(gravity_));
  }
  if (s.matrixVersion != matrixVersion_) {
    // Rare: every object is filed again under the new matrix.
    matrixVersion_ = s.matrixVersion;
    for (auto& c : colliders_) {
      // Parts have no object of their own; they are filed again with their bodies below.
      if (c->object) Reattach(*c);
    }
    for (auto& b : bodies_)
      MarkDirty(*b);
  }
}

void PhysicsSystem::SyncColliders() {
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderProxy& p = *colliders_[i];
    // Waiting proxies read fresh values when Flush attaches them.
    if (!p.attached) continue;
    const Collider& c = *p.collider;
    // The flag decides between part and own object, so a change needs a full reattach, and
    // overlaps noted under the old role are forgotten.
    if (c.isTrigger != p.trigger) {
      triggers_.Forget(c);
      Reattach(p);
      continue;
    }
    ShapeParams params = ReadShape(c);
    // No object on an attached collider means it is a part, so p.body is set.
    if (!p.object) {
      if (!(params == p.params)) MarkDirty(*p.body);
      continue;
    }
    const Transform& t = c.transform();
    // Shape, scale and layer are fixed when the object is made. A mere move is cheaper and handled
    // below.
    if (!(params == p.params) || !(t.LossyScale() == p.scale) ||
        c.gameObject().Layer() != p.layer) {
      Reattach(p);
      continue;
    }
    Vector3 position = t.Position();
    Quaternion rotation = t.Rotation();
    if (position == p.position && rotation == p.rotation) continue;
    p.position = position;
    p.rotation = rotation;
    // Bullet keeps the last good pose until the transform has a usable one again.
    if (!IsFinite(position) || !IsFinite(rotation)) continue;
    p.object->setWorldTransform(ToBt(position, rotation) *
                                btTransform(btQuaternion::getIdentity(), ToBt(p.center)));
  }
}

void PhysicsSystem::SyncBodies() {
  for (auto& bp : bodies_) {
    BodyProxy& b = *bp;
    // Flush rebuilds it from current values in any case.
    if (b.dirty) continue;
    const Rigidbody& rb = *b.rigidbody;
    const Transform& t = rb.transform();
    if (!b.inWorld) {
      // Left out for a pose that was not a number: back in once it is one.
      if (IsFinite(t.Position()) && IsFinite(t.Rotation())) MarkDirty(b);
      continue;
    }
    if (rb.mass != b.mass || rb.useGravity != b.useGravity || rb.isKinematic != b.isKinematic ||
        rb.freezeRotation != b.freezeRotation || rb.gameObject().Layer() != b.layer ||
        !(t.LossyScale() == b.scale)) {
      MarkDirty(b);
      continue;
    }
    Vector3 position = t.Position();
    Quaternion rotation = t.Rotation();
    // WriteBack stores the poses it wrote, so a difference here means something else moved the
    // transform.
    if (position == b.position && rotation == b.rotation) continue;
    // Moved by its transform: the body goes along, keeping its velocity.
    b.position = position;
    b.rotation = rotation;
    if (!IsFinite(position) || !IsFinite(rotation)) continue;
    btTransform pose = ToBt(position, rotation);
    pose.setOrigin(pose(b.centre));
    b.body->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the gap between its interpolation pose and
    // its new pose, so that gap is left for it. For a dynamic body the two are brought together.
    if (!b.isKinematic) b.body->setInterpolationWorldTransform(pose);
  }
}

void PhysicsSystem::WriteBack() {
  for (auto& bp : bodies_) {
    BodyProxy& b = *bp;
    // Kinematic bodies follow their transforms, so nothing is written to them.
    if (!b.inWorld || b.isKinematic) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rigidbody->transform();
    // Undoes the shift made in Rebuild, from the centre of mass back to the object's origin.
    t.SetPosition(ToKl(pose.getOrigin() - pose.getBasis() * b.centre));
    if (!b.freezeRotation) t.SetRotation(ToKl(pose.getRotation()));
    // Read back from the transform, because rounding there could otherwise look like an outside
    // move in SyncBodies.
    b.position = t.Position();
    b.rotation = t.Rotation();
  }
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int child) {
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<const ColliderProxy*>(object->getUserPointer())->collider;
    case kBodyObject: {
      const auto* b = static_cast<const BodyProxy*>(object->getUserPointer());
      if (b->parts.empty()) return nullptr;
      // Without a compound, or with an index outside the parts such as -1, the first part answers
      // for the body.
      if (b->compound && child >= 0 && static_cast<size_t>(child) < b->parts.size()) {
        return b->parts[static_cast<size_t>(child)]->collider;
      }
      return b->parts[0]->collider;
    }
    default:
      return nullptr;
  }
}

void PhysicsSystem::CollectTriggers() {
  // Overlaps still held must go through one more round after the last trigger has left, so both
  // tests are needed.
  if (triggerObjects_ == 0 && triggers_.Empty()) return;
  triggers_.BeginStep();
  for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->hasContactResponse() && b->hasContactResponse()) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // A manifold can keep points of shapes that are near but apart; they are no overlap.
      if (pt.getDistance() > 0) continue;
      Collider* ca = ColliderOf(a, pt.m_index0);
      Collider* cb = ColliderOf(b, pt.m_index1);
      if (!ca || !cb) continue;
      // At least one of the two is a trigger, and Overlap takes it first. If both are, the pair is
      // passed once, with ca in that place.
      if (ca->isTrigger) {
        triggers_.Overlap(*ca, *cb);
      } else {
        triggers_.Overlap(*cb, *ca);
      }
    }
  }
  triggers_.EndStep();
}

void PhysicsSystem::FixedStep(float dt) {
  // Poses are about to change, so results of earlier queries count as old.
  ++queryEpoch_;
  SyncSettings();
  SyncColliders();
  SyncBodies();
  Flush();
  // With 0 substeps allowed, Bullet takes a single step of dt instead of dividing the time up.
  world_->stepSimulation(dt, 0, dt);
  WriteBack();
  CollectTriggers();
}

void PhysicsSystem::AfterFixedStep() {
  for (const TriggerEntry& e : triggers_.TakeEntries())
    DeliverTriggerEntry(e);
}

// ---------------------------------------------------------------------------------------------
// Bodies' velocities

Vector3 PhysicsSystem::Velocity(const Rigidbody& rigidbody) const {
  if (const BodyProxy* b = rigidbody.proxy_) return ToKl(b->body->getLinearVelocity());
  return rigidbody.velocity_;
}

void PhysicsSystem::SetVelocity(Rigidbody& rigidbody, Vector3 velocity) {
  if (!IsFinite(velocity)) {
    Log::Error("the velocity given to the body on '" + rigidbody.gameObject().Name() +
               "' is not a number; it keeps its velocity");
    return;
  }
  // Stored even for a kinematic body, whose Bullet velocity is left alone. The component's flag is
  // read here, so a switch made since the last rebuild already counts.
  rigidbody.velocity_ = velocity;
  BodyProxy* b = rigidbody.proxy_;
  if (b && !rigidbody.isKinematic) b->body->setLinearVelocity(ToBt(velocity));
}

Rigidbody* PhysicsSystem::AttachedRigidbody(const Collider& collider) const {
  const ColliderProxy* p = collider.proxy_;
  if (!p) return nullptr;
  // Until Flush attaches the collider, p->body is null and says nothing, so the hierarchy is
  // searched instead.
  const BodyProxy* b = p->attached ? p->body : FindBody(collider);
  return b ? b->rigidbody : nullptr;
}

uint64_t PhysicsSystem::QueryEpoch() {
  return queryEpoch_;
}

KL_SYSTEM(PhysicsSystem);

}  // namespace kl::engine
