// The cost of the engine's per-frame machinery against plain C++ doing the same work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/component.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

class MoverComponent : public kl::Component {
  KL_TYPE(MoverComponent)
  float x = 0, v = 1;
  void Update() override { x += v * 0.016f; }
};
KL_REGISTER(MoverComponent);

constexpr int kObjects = 10000;

// One whole frame of a world holding 10,000 components with an Update hook, against a plain
// loop calling the same Update on the same 10,000 objects, measured side by side; the counter
// update_ratio is frame / plain loop.
void BM_Frame10kUpdates(benchmark::State& state) {
  kl::test::TestWorld world;
  std::vector<kl::Component*> comps;
  for (int i = 0; i < kObjects; ++i) {
    comps.push_back(kl::GameObject::Create("m")->AddComponent<MoverComponent>());
  }
  world.Frames(1);  // Start
  double engineNs = 0, plainNs = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    world.Frames(1);
    auto b = std::chrono::steady_clock::now();
    for (kl::Component* c : comps)
      c->Update();
    auto c = std::chrono::steady_clock::now();
    benchmark::ClobberMemory();
    engineNs += std::chrono::duration<double, std::nano>(b - a).count();
    plainNs += std::chrono::duration<double, std::nano>(c - b).count();
  }
  state.counters["update_ratio"] = engineNs / plainNs;
  state.counters["frame_us"] = engineNs / static_cast<double>(state.iterations()) / 1000.0;
}
BENCHMARK(BM_Frame10kUpdates)->Unit(benchmark::kMicrosecond);

class Resumer : public kl::Component {
  KL_TYPE(Resumer)
  long count = 0;
  kl::Routine Loop() {
    for (;;) {
      co_await kl::NextFrame{};
      ++count;
    }
  }
};
KL_REGISTER(Resumer);

// One routine waiting for the next frame, resumed: the scheduler's routine pass over it.
void BM_RoutineResume(benchmark::State& state) {
  kl::test::TestWorld world;
  auto* r = kl::GameObject::Create("r")->AddComponent<Resumer>();
  r->StartRoutine(r->Loop());
  world.Frames(1);
  kl::World& w = world.world();
  for (auto _ : state) {
    ++w.time().frame;  // a new frame, so the routine's next-frame wait is over
    w.scheduler().ResumeFrame();
  }
  benchmark::DoNotOptimize(r->count);
}
BENCHMARK(BM_RoutineResume);

}  // namespace
