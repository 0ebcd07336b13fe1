#pragma once
// Engine facilities register a factory here; every new world creates one system of each, in
// the order of their `order` values (lower first).
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace kl::engine {

using SystemFactory = std::unique_ptr<System> (*)();
bool RegisterSystem(int order, SystemFactory factory);
std::vector<std::unique_ptr<System>> CreateSystems();

}  // namespace kl::engine

// In a .cpp file: KL_SYSTEM(PhysicsSystem, 100);
#define KL_SYSTEM(Type, order)                                                        \
  [[maybe_unused]] static const bool kl_system_##Type = ::kl::engine::RegisterSystem( \
      order, [] { return std::unique_ptr<::kl::System>(new Type()); })
