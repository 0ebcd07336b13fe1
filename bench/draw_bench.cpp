// The CPU side of drawing the 20-enemy arena: reading the scene, choosing what the camera sees
// and building what is handed to the driver, without a window (the OpenGL calls themselves are
// measured by a windowed --stats run). Counters: submit_us (per frame), upload_kb (what one
// frame hands the driver), instances (what the camera sees and is drawn), draws (the draw calls
// they take) and triangles (what those draws make the driver set up: under the software
// renderer, drawing time follows them).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/lib/bot/arena_settings.h"
#include "core/HealthSystem.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "render/world_frame.h"
#include "support/test_world.h"

namespace {

void BM_ArenaDrawSubmission(benchmark::State& state) {
  kl::test::TestWorld world;
  kl::bot::SetArenaEnemyCount(20);
  kl::SceneManager::LoadScene("Arena");
  world.Frames(2);
  if (kl::GameObject* hero = kl::GameObject::FindWithTag("Player")) {
    if (auto* health = hero->GetComponent<HealthSystem>()) health->invulnerable = true;
  }
  world.Frames(120);  // the crowd closes in
  kl::render::WorldFrame frame;
  kl::render::WorldPacket packet;
  double ns = 0, bytes = 0, drawn = 0, calls = 0, triangles = 0;
  for (auto _ : state) {
    world.Frames(1);
    auto began = std::chrono::steady_clock::now();
    frame.Build(720, packet);
    benchmark::DoNotOptimize(packet.records.data());
    ns +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began).count();
    bytes += static_cast<double>(packet.UploadBytes());
    drawn += static_cast<double>(packet.DrawnInstances());
    calls += static_cast<double>(packet.draws.size());
    triangles += static_cast<double>(frame.DrawnTriangles(packet));
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["submit_us"] = ns / frames / 1000.0;
  state.counters["upload_kb"] = bytes / frames / 1024.0;
  state.counters["instances"] = drawn / frames;
  state.counters["draws"] = calls / frames;
  state.counters["triangles"] = triangles / frames;
}
// Five seconds of the fight from when the crowd has closed in, while it stands in view (later
// on, with nobody steering the hero, most of the crowd leaves the camera's view), five times.
BENCHMARK(BM_ArenaDrawSubmission)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
