// The physics step as the game drives it against a bare Bullet world doing the same work.
//
// N capsule bodies (radius 0.5, height 2, never turning, as heroes and enemies are built) walk
// on a ground box, turning back every 2 s; each fixed step every body runs the heroes' ground
// test (a capsule overlap 0.1 below its feet against the ground layer) and writes its walking
// velocity. Ours: one world frame of 0.02 s (FixedUpdate of a walker component per body, the
// physics step with its synchronisation, write-back and trigger scan). Bare: the same calls made
// straight on a Bullet world set up the same way. Both run in one loop, step for step; the
// counter physics_ratio is ours / bare, ns_per_body is our cost per body and step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

using kl::Vector3;

constexpr float kSpeed = 2.0f;
constexpr int kTurnSteps = 100;  // steps between turning back
constexpr float kSpacing = 3.0f;
constexpr int kWarmUpSteps = 60;

// Where body i starts and which way it first walks.
Vector3 Start(int i, int n) {
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  return {static_cast<float>(i % side) * kSpacing, 0, static_cast<float>(i / side) * kSpacing};
}
Vector3 Heading(int i) {
  float a = static_cast<float>(i) * 2.39996f;  // the golden angle spreads the headings
  return {std::cos(a), 0, std::sin(a)};
}

class Walker : public kl::Component {
  KL_TYPE(Walker)
 public:
  kl::Rigidbody* body = nullptr;
  kl::CapsuleCollider* capsule = nullptr;
  kl::LayerMask ground;
  Vector3 heading;
  int steps = 0;
  bool grounded = false;

  void FixedUpdate() override {
    Vector3 feet = transform().Position();
    grounded = kl::Physics::CheckCapsule(feet + capsule->center,
                                         feet + Vector3(0, capsule->radius - 0.1f, 0),
                                         capsule->radius, ground);
    if (++steps % kTurnSteps == 0) heading = -heading;
    Vector3 v = body->Velocity();
    body->SetVelocity({heading.x * kSpeed, v.y, heading.z * kSpeed});
  }
};
KL_REGISTER(Walker);

// Our side: objects with a body, a capsule and a walker on a ground box.
struct Ours {
  kl::test::TestWorld world;
  std::vector<Walker*> walkers;

  explicit Ours(int n) {
    int environment = kl::Layers::NameToLayer("Environment");
    kl::GameObject* ground = kl::GameObject::Create("Ground");
    ground->SetLayer(environment);
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<kl::BoxCollider>()->size = {2000, 1, 2000};
    for (int i = 0; i < n; ++i) {
      kl::GameObject* g = kl::GameObject::Create("Walker");
      g->SetLayer(kl::Layers::NameToLayer("Enemy"));
      g->transform().SetPosition(Start(i, n));
      auto* w = g->AddComponent<Walker>();
      w->body = g->AddComponent<kl::Rigidbody>();
      w->body->freezeRotation = true;
      w->capsule = g->AddComponent<kl::CapsuleCollider>();
      w->capsule->center = {0, 1, 0};
      w->ground = kl::LayerMask{1u << environment};
      w->heading = Heading(i);
      walkers.push_back(w);
    }
  }
  void Step() { world.world().Frame(kl::World::kFixedStep); }
  Vector3 Position(int i) const { return walkers[static_cast<size_t>(i)]->transform().Position(); }
};

// The bare side: the same bodies, shapes and settings straight on Bullet.
struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(1000, 0.5f, 1000)};
  btCollisionObject ground;
  btCapsuleShape capsule{0.5f, 1.0f};
  btCapsuleShape probe{0.5f, 0.6f};  // the ground test's capsule
  btCollisionObject probeObject;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<Vector3> headings;
  std::vector<char> grounded;
  int steps = 0;
  static constexpr int kGroundGroup = 1 << 9, kBodyGroup = 1 << 7;

  struct GroundTest final : btCollisionWorld::ContactResultCallback {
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

  explicit Bare(int n) {
    world.setGravity(btVector3(0, -9.81f, 0));
    ground.setCollisionShape(&groundShape);
    ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&ground, kGroundGroup, -1);
    probeObject.setCollisionShape(&probe);
    for (int i = 0; i < n; ++i) {
      Vector3 s = Start(i, n);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule);
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(0);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setCenterOfMassTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(s.x, s.y + 1, s.z)));
      world.addRigidBody(body.get(), kBodyGroup, -1);
      bodies.push_back(std::move(body));
      headings.push_back(Heading(i));
    }
    grounded.resize(bodies.size());
  }
  void Step() {
    ++steps;
    for (size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody& b = *bodies[i];
      btVector3 centre = b.getWorldTransform().getOrigin();
      // From the capsule's centre down to 0.4 above the feet: its middle is 0.3 above them.
      probeObject.setWorldTransform(
          btTransform(btQuaternion::getIdentity(), centre - btVector3(0, 0.3f, 0)));
      GroundTest test;
      world.contactTest(&probeObject, test);
      grounded[i] = test.found;
      if (steps % kTurnSteps == 0) headings[i] = -headings[i];
      btVector3 v = b.getLinearVelocity();
      b.setLinearVelocity(btVector3(headings[i].x * kSpeed, v.y(), headings[i].z * kSpeed));
    }
    world.stepSimulation(kl::World::kFixedStep, 0, kl::World::kFixedStep);
  }
  Vector3 Position(int i) const {
    const btVector3& c = bodies[static_cast<size_t>(i)]->getWorldTransform().getOrigin();
    return {c.x(), c.y() - 1, c.z()};
  }
  ~Bare() {
    for (auto& b : bodies)
      world.removeRigidBody(b.get());
    world.removeCollisionObject(&ground);
  }
};

void BM_PhysicsStepAgainstBareBullet(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Ours ours(n);
  Bare bare(n);
  for (int i = 0; i < kWarmUpSteps; ++i) {
    ours.Step();
    bare.Step();
  }
  double oursNs = 0, bareNs = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    ours.Step();
    auto b = std::chrono::steady_clock::now();
    bare.Step();
    auto c = std::chrono::steady_clock::now();
    oursNs += std::chrono::duration<double, std::nano>(b - a).count();
    bareNs += std::chrono::duration<double, std::nano>(c - b).count();
  }
  // Both sides must have simulated the same thing for the comparison to mean anything.
  for (int i = 0; i < n; ++i) {
    if ((ours.Position(i) - bare.Position(i)).Magnitude() > 1e-3f) {
      state.SkipWithError("our world and the bare one went different ways");
      return;
    }
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["physics_ratio"] = oursNs / bareNs;
  state.counters["ns_per_body"] = oursNs / steps / n;
  state.counters["bare_ns_per_body"] = bareNs / steps / n;
}
BENCHMARK(BM_PhysicsStepAgainstBareBullet)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
