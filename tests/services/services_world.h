#pragma once
// A test world with the service stand-ins installed and settling each frame, so their answers
// arrive in the same frame every run. The Android figures default to a healthy device (API 33,
// heap 512 MiB with 250 MiB in use, 1 GiB available) instead of this machine's.
#include "sim/services.h"
#include "support/test_world.h"

namespace kl::test {

inline sim::Settings HealthyDevice() {
  sim::Settings s;
  s.android.maxMemory = 512ll << 20;
  s.android.totalMemory = 300ll << 20;
  s.android.freeMemory = 50ll << 20;
  s.android.availMem = 1024ll << 20;
  return s;
}

struct ServicesWorld {
  explicit ServicesWorld(sim::Settings settings = HealthyDevice())
      : services(world.world(), std::move(settings), true) {}

  TestWorld world;
  sim::Services services;
};

}  // namespace kl::test
