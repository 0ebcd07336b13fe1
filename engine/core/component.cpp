/*
 * Gives components their side of the world's services: enabling goes through the world, timed
 * calls and routines through its scheduler, and messages through the owning object. Scheduler
 * calls need a current world, while destruction and enabling also work without one.
 */
#include "platform/component.h"

#include "engine/core/world.h"
#include "platform/log.h"

namespace kl {

Component::~Component() {
  // A negative slot means there is no index entry to remove. The world may already be gone, so its
  // absence is tolerated.
  if (indexSlot_ < 0) return;
  if (World* w = World::CurrentOrNull()) w->index().Removed(*this);
}

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (auto* w = World::CurrentOrNull()) {
    w->SetEnabled(this, enabled);
  } else {
    // With no world there is nobody to notify, so just the flag changes.
    enabled_ = enabled;
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_->ActiveInHierarchy();
}

void Component::Invoke(std::string_view op, float delay) {
  // The name is checked when the call is scheduled, so a wrong one is reported here and nothing is
  // queued.
  if (!type_->FindOp(op)) {
    Log::Error("Trying to Invoke method: " + type_->name + "." + std::string(op) +
               " couldn't be called.");
    return;
  }
  // The -1 stands where a repeating call passes its rate, and marks a single call.
  World::Current().scheduler().Invoke(*this, op, delay, -1);
}

void Component::InvokeRepeating(std::string_view op, float delay, float rate) {
  if (!type_->FindOp(op)) {
    Log::Error("Trying to Invoke method: " + type_->name + "." + std::string(op) +
               " couldn't be called.");
    return;
  }
  World::Current().scheduler().Invoke(*this, op, delay, rate);
}

void Component::CancelInvoke() {
  World::Current().scheduler().CancelInvoke(*this);
}

void Component::CancelInvoke(std::string_view op) {
  World::Current().scheduler().CancelInvoke(*this, op);
}

bool Component::IsInvoking(std::string_view op) const {
  return World::Current().scheduler().IsInvoking(*this, op);
}

RoutineId Component::StartRoutine(Routine routine) {
  return StartRoutine("", std::move(routine));
}

RoutineId Component::StartRoutine(std::string_view name, Routine routine) {
  // Refusal returns a default id. The test looks at the object's hierarchy, not at this
  // component's own enabled flag.
  if (!owner_->ActiveInHierarchy() || destroying_) {
    Log::Error("Coroutine couldn't be started because the the game object '" + owner_->Name() +
               "' is inactive!");
    return {};
  }
  return World::Current().scheduler().Start(*this, name, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  World::Current().scheduler().Stop(id);
}

void Component::StopRoutine(std::string_view name) {
  World::Current().scheduler().Stop(*this, name);
}

void Component::StopAllRoutines() {
  World::Current().scheduler().StopAll(*this);
}

void Component::SendMessage(std::string_view op, Arg arg, bool requireReceiver) {
  owner_->SendMessage(op, std::move(arg), requireReceiver);
}

}  // namespace kl
