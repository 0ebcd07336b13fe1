#pragma once
// Engine facilities register a factory here; every new world creates one system of each, in the
// order of SystemOrder. That order is also the order in which each step of the frame calls the
// systems' hooks (world.h).
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace kl::engine {

// Every system, named after its type, in the order a world creates them: input first, the
// window's drawing last.
enum class SystemOrder {
  InputSystem,
  UiSystem,
  TweenSystem,
  PhysicsSystem,
  AnimationSystem,
  AudioSystem,
  RenderSystem,
};

using SystemFactory = std::unique_ptr<System> (*)();
bool RegisterSystem(SystemOrder order, SystemFactory factory);
std::vector<std::unique_ptr<System>> CreateSystems();

}  // namespace kl::engine

// In a .cpp file: KL_SYSTEM(PhysicsSystem); its place is its name's in SystemOrder.
#define KL_SYSTEM(Type)                                                               \
  [[maybe_unused]] static const bool kl_system_##Type = ::kl::engine::RegisterSystem( \
      ::kl::engine::SystemOrder::Type, [] { return std::unique_ptr<::kl::System>(new Type()); })
