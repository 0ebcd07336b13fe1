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

#include <chrono>
#include <cmath>
#include <vector>

#include "bare_bullet.h"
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
  bench::BareBullet world;
  std::vector<Vector3> headings;
  std::vector<char> grounded;
  int steps = 0;

  static std::vector<Vector3> Starts(int n) {
    std::vector<Vector3> out;
    for (int i = 0; i < n; ++i)
      out.push_back(Start(i, n));
    return out;
  }
  explicit Bare(int n) : world(Starts(n)), grounded(static_cast<size_t>(n)) {
    for (int i = 0; i < n; ++i)
      headings.push_back(Heading(i));
  }
  void Step() {
    ++steps;
    for (size_t i = 0; i < world.Size(); ++i) {
      grounded[i] = world.GroundTest(i);
      if (steps % kTurnSteps == 0) headings[i] = -headings[i];
      world.Walk(i, headings[i] * kSpeed);
    }
    world.Step(kl::World::kFixedStep);
  }
  Vector3 Position(int i) const { return world.Feet(static_cast<size_t>(i)); }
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
