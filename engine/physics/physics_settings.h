#pragma once
// Process-wide physics settings: gravity and the layer collision matrix. Reset between tests.
#include <array>
#include <cstdint>

#include "platform/math.h"

namespace kl::engine {

struct PhysicsSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  // Bit b of collides[a] is set when layers a and b collide (the matrix is kept symmetric).
  std::array<uint32_t, 32> collides;
  unsigned matrixVersion = 0;  // bumped on every change of the matrix

  PhysicsSettings() { collides.fill(~0u); }
};

PhysicsSettings& Settings();

}  // namespace kl::engine
