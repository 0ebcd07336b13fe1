/*
 * Reaches a unit's animation front through its type description instead of its class. SetBool and
 * SetFloat look up the controller on each call and do nothing when there is none, while SetTrigger
 * and SetDirection go through Run, which finds an operation by name and invokes it.
 */
#include "level/AnimationFront.h"

#include "platform/log.h"

kl::Animator* AnimationFront::Controller() const {
  if (!front_) return nullptr;
  const kl::FieldInfo* field = front_->Type().FindField("animator");
  // The kind is checked first because refGet is meant for object references; a reference to
  // something other than an Animator then ends as nullptr in the cast.
  if (!field || field->type->kind != kl::ValueKind::ObjectRef) return nullptr;
  kl::Object* target = field->type->refGet(field->access(static_cast<kl::Component*>(front_)));
  return dynamic_cast<kl::Animator*>(target);
}

void AnimationFront::SetTrigger(const std::string& name) const {
  Run("SetAnimatorTrigger", name);
}

void AnimationFront::SetBool(const std::string& name, bool value) const {
  if (kl::Animator* controller = Controller()) controller->SetBool(name, value);
}

void AnimationFront::SetFloat(const std::string& name, float value) const {
  if (kl::Animator* controller = Controller()) controller->SetFloat(name, value);
}

void AnimationFront::SetDirection(DIRECTION direction) const {
  Run("SetDirection", static_cast<int>(direction));
}

void AnimationFront::Run(const char* op, kl::Arg arg) const {
  // A missing front is silently ignored, unlike a missing operation.
  if (!front_) return;
  const kl::OpInfo* info = front_->Type().FindOp(op);
  if (!info) {
    kl::Log::Error(std::string("No operation ") + op + " on the animation front of " +
                   front_->gameObject().Name());
    return;
  }
  info->invoke(front_, arg);
}
