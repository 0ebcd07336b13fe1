/*
 * Delivers a stored call to a target looked up afresh on each use; when the lookup finds nothing,
 * running does nothing.
 */
#include "platform/call.h"

#include "engine/core/world.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace kl {

void Call::Run() const {
  Object* o = Object::Find(target);
  if (auto* g = dynamic_cast<GameObject*>(o)) {
    // The last argument demands a receiver, so an unhandled op is logged here, while a component
    // lacking it is skipped silently.
    g->SendMessage(op, arg, true);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (const OpInfo* info = c->Type().FindOp(op)) {
      World::SafeCall(c, info->name.c_str(), [&] { info->invoke(c, arg); });
    }
  }
}

bool Call::Resolves() const {
  Object* o = Object::Find(target);
  if (auto* g = dynamic_cast<GameObject*>(o)) {
    for (const auto& c : g->Components()) {
      if (c->Type().FindOp(op)) return true;
    }
    return false;
  }
  if (auto* c = dynamic_cast<Component*>(o)) return c->Type().FindOp(op) != nullptr;
  return false;
}

}  // namespace kl
