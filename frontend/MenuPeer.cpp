/*
 * Finds components by reflected type name and reaches their operations and fields through the
 * type's description. Find is the base: Call and Schedule look for an operation on what it
 * returns, and the field readers go through FieldOf, which pairs the field's storage with its
 * description. The described kind is tested before the storage is cast, so a field of another kind
 * is reported like a missing one. No result is kept between calls, so each use searches again.
 */
#include "frontend/MenuPeer.h"

#include <string>

#include "platform/log.h"
#include "platform/scene.h"

namespace {

std::string Text(std::string_view s) {
  return std::string(s);
}

void Missing(std::string_view who, std::string_view what, std::string_view step) {
  kl::Log::Error(Text(who) + ": no " + Text(what) + " instance: " + Text(step) + " skipped");
}

void MissingField(std::string_view who, std::string_view type, std::string_view field) {
  kl::Log::Error(Text(who) + ": no " + Text(type) + "." + Text(field));
}

// The field's storage on the component of `type`, with its description; nullptrs when the
// component or the field is missing.
std::pair<void*, const kl::FieldInfo*> FieldOf(std::string_view type, std::string_view field) {
  kl::Component* c = MenuPeer::Find(type);
  if (!c) return {nullptr, nullptr};
  const kl::FieldInfo* info = c->Type().FindField(field);
  if (!info) return {nullptr, nullptr};
  return {info->access(static_cast<void*>(c)), info};
}

}  // namespace

kl::Component* MenuPeer::Find(std::string_view type) {
  const kl::TypeInfo* wanted = kl::TypeInfo::Find(type);
  if (!wanted) return nullptr;
  kl::Component* found = nullptr;
  // The second pass, which also accepts inactive or disabled components, runs only when the first
  // finds no enabled one.
  for (bool includeInactive : {false, true}) {
    kl::detail::ForEachComponent(includeInactive, [&](kl::Component* c) {
      if (c->Type().IsA(*wanted) && (includeInactive || c->Enabled())) found = c;
      // The result tells the walk whether to go on: true until a match is found.
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

bool MenuPeer::Call(std::string_view who, std::string_view type, std::string_view op, kl::Arg arg) {
  kl::Component* c = Find(type);
  const kl::OpInfo* info = c ? c->Type().FindOp(op) : nullptr;
  if (!info) {
    // A missing component and a component without the operation end in the same log line.
    Missing(who, type, op);
    return false;
  }
  info->invoke(c, arg);
  return true;
}

bool MenuPeer::Schedule(std::string_view who, std::string_view type, std::string_view op,
                        float delay) {
  kl::Component* c = Find(type);
  // The operation is looked up now because Invoke is given only its name and runs it later; true
  // means scheduled, not yet run.
  if (!c || !c->Type().FindOp(op)) {
    Missing(who, type, op);
    return false;
  }
  c->Invoke(op, delay);
  return true;
}

kl::GameObject* MenuPeer::ObjectField(std::string_view who, std::string_view type,
                                      std::string_view field, int index) {
  auto [value, info] = FieldOf(type, field);
  // From here on a null vt means that there is no usable value.
  const kl::ValueType* vt = info ? info->type : nullptr;
  // With index 1 on a list of three, value and vt become those of the second element. An index
  // past the end clears vt, while a field that is not a list ignores the index.
  if (vt && index >= 0 && vt->kind == kl::ValueKind::List) {
    if (static_cast<size_t>(index) >= vt->listSize(value)) {
      vt = nullptr;
    } else {
      value = vt->listAt(value, static_cast<size_t>(index));
      vt = vt->element;
    }
  }
  kl::Object* target = vt && vt->kind == kl::ValueKind::ObjectRef ? vt->refGet(value) : nullptr;
  kl::GameObject* object = dynamic_cast<kl::GameObject*>(target);
  // The reference may hold a component instead of an object; the object that carries it is then
  // the answer. An unset reference stays null and is logged below.
  if (!object) {
    if (auto* component = dynamic_cast<kl::Component*>(target)) object = &component->gameObject();
  }
  if (!object)
    MissingField(who, type,
                 index >= 0 ? Text(field) + "[" + std::to_string(index) + "]" : Text(field));
  return object;
}

int MenuPeer::IntField(std::string_view who, std::string_view type, std::string_view field,
                       int absent) {
  auto [value, info] = FieldOf(type, field);
  // The cast below relies on this test of the kind.
  if (!info || info->type->kind != kl::ValueKind::Int) {
    MissingField(who, type, field);
    return absent;
  }
  return *static_cast<int*>(value);
}

bool MenuPeer::BoolField(std::string_view who, std::string_view type, std::string_view field,
                         bool absent) {
  auto [value, info] = FieldOf(type, field);
  if (!info || info->type->kind != kl::ValueKind::Bool) {
    MissingField(who, type, field);
    return absent;
  }
  return *static_cast<bool*>(value);
}
