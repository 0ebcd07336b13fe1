#pragma once
// A bare Bullet world for the benchmarks to hold our frames against: a 2000 x 1 x 2000 ground
// box with its top at y = 0 and capsule bodies (radius 0.5, height 2, never turning) as the
// heroes and enemies are built, set up as our physics sets up its world, with the probes the
// units make straight on it.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/math.h"

namespace bench {

class BareBullet {
 public:
  // One body per entry, standing with its feet there.
  explicit BareBullet(const std::vector<kl::Vector3>& feet) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    ground_.setCollisionShape(&groundShape_);
    ground_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addCollisionObject(&ground_, kGroundGroup, -1);
    probeObject_.setCollisionShape(&probe_);
    for (const kl::Vector3& s : feet) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule_);
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(0);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setCenterOfMassTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(s.x, s.y + 1, s.z)));
      world_.addRigidBody(body.get(), kBodyGroup, -1);
      bodies_.push_back(std::move(body));
    }
  }
  ~BareBullet() {
    for (auto& b : bodies_)
      world_.removeRigidBody(b.get());
    world_.removeCollisionObject(&ground_);
  }
  BareBullet(const BareBullet&) = delete;
  BareBullet& operator=(const BareBullet&) = delete;

  size_t Size() const { return bodies_.size(); }

  // The heroes' ground test: a capsule from body i's centre down to 0.1 below its feet.
  bool GroundTest(size_t i) {
    btVector3 centre = bodies_[i]->getWorldTransform().getOrigin();
    // From the capsule's centre down to 0.4 above the feet: its middle is 0.3 above them.
    probeObject_.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), centre - btVector3(0, 0.3f, 0)));
    GroundCallback test;
    world_.contactTest(&probeObject_, test);
    return test.found;
  }

  // The enemies' pit probe: a ray of 1 down from 0.3 above body i's feet, `ahead` along x.
  bool RayDown(size_t i, float ahead) {
    btVector3 from = bodies_[i]->getWorldTransform().getOrigin() + btVector3(ahead, -0.7f, 0);
    btCollisionWorld::ClosestRayResultCallback ray(from, from - btVector3(0, 1, 0));
    ray.m_collisionFilterMask = kGroundGroup;
    world_.rayTest(from, from - btVector3(0, 1, 0), ray);
    return ray.hasHit();
  }

  // Keeps body i's fall and sets its walk along the floor.
  void Walk(size_t i, kl::Vector3 v) {
    btRigidBody& b = *bodies_[i];
    b.setLinearVelocity(btVector3(v.x, b.getLinearVelocity().y(), v.z));
  }

  void Step(float dt) { world_.stepSimulation(dt, 0, dt); }

  kl::Vector3 Feet(size_t i) const {
    const btVector3& c = bodies_[i]->getWorldTransform().getOrigin();
    return {c.x(), c.y() - 1, c.z()};
  }

 private:
  static constexpr int kGroundGroup = 1 << 9, kBodyGroup = 1 << 7;

  struct GroundCallback final : btCollisionWorld::ContactResultCallback {
    bool found = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return !found && (proxy->m_collisionFilterGroup & kGroundGroup) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (p.getDistance() <= 0) found = true;
      return 0;
    }
  };

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btBoxShape groundShape_{btVector3(1000, 0.5f, 1000)};
  btCollisionObject ground_;
  btCapsuleShape capsule_{0.5f, 1.0f};
  btCapsuleShape probe_{0.5f, 0.6f};  // the ground test's capsule
  btCollisionObject probeObject_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

}  // namespace bench
