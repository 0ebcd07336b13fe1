// The world itself: the one instance of a run, its systems, and calling a component's hook.
// Objects and components live in world_objects.cpp, the frame in world_frame.cpp, searches in
// world_find.cpp and scene loads in world_scenes.cpp.
#include "engine/core/world.h"

#include <cassert>

#include "engine/core/system_registry.h"
#include "engine/scene/build_settings.h"
#include "platform/log.h"

namespace kl {

namespace {
World* g_current = nullptr;
}  // namespace

World::World() : scheduler_(time_) {
  assert(!g_current && "one world at a time");
  g_current = this;
  buildList_ = engine::BuildSettings::Get().scenes;
  active_.handle = nextSceneHandle_++;
  for (auto& s : engine::CreateSystems())
    systems_.push_back(std::move(s));
}

World::~World() {
  // Tear down without running hooks: the run is over.
  for (auto& c : passes_)
    c.clear();
  pendingStart_.clear();
  for (auto& o : objects_) {
    for (auto& comp : o->components_)
      scheduler_.Forget(*comp);
  }
  objects_.clear();
  systems_.clear();
  g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "no world");
  return *g_current;
}

World* World::CurrentOrNull() {
  return g_current;
}

void World::SafeCall(Component* c, const char* hook, const std::function<void()>& hook_fn) {
  try {
    hook_fn();
  } catch (const std::exception& e) {
    Log::Error(c->Type().name + "." + hook + " on '" + c->gameObject().Name() +
               "' failed: " + e.what());
  }
}

}  // namespace kl
