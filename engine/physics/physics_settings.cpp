/*
 * Keeps the one set of physics settings behind the public gravity and layer calls. SetGravity and
 * IgnoreLayerCollision refuse bad input and leave the settings as they were. The physics system
 * holds its own copy of the gravity and the matrix version and compares them at a fixed step, so
 * changes reach Bullet then.
 */
#include "engine/physics/physics_settings.h"

#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/statics.h"

namespace kl {

namespace {
Static<engine::PhysicsSettings> g_settings;

bool ValidLayer(int layer) {
  return layer >= 0 && layer < 32;
}
}  // namespace

engine::PhysicsSettings& engine::Settings() {
  return *g_settings;
}

Vector3 Physics::Gravity() {
  return g_settings->gravity;
}

void Physics::SetGravity(Vector3 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
    Log::Error("SetGravity: the gravity given is not a number; it stays as it was");
    return;
  }
  g_settings->gravity = gravity;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("IgnoreLayerCollision: layer numbers must be within 0..31, not " +
               std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  auto& collides = g_settings->collides;
  auto set = [&](int row, int col) {
    // Ignoring layers 3 and 5 clears bit 5 of row 3, then bit 3 of row 5.
    uint32_t bit = 1u << col;
    collides[static_cast<size_t>(row)] = ignore ? collides[static_cast<size_t>(row)] & ~bit
                                                : collides[static_cast<size_t>(row)] | bit;
  };
  set(a, b);
  set(b, a);
  // Without a new number the system would keep its objects filed under the old masks.
  ++g_settings->matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return ((g_settings->collides[static_cast<size_t>(a)] >> b) & 1u) == 0;
}

}  // namespace kl
