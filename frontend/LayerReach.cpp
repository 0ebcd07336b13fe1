/*
 * Resolves types, fields and operations by name at run time through the reflection tables. Find
 * supplies a component, and the field readers and Run then work on it, checking that the member
 * exists, and for fields its kind, before touching it. PlaySFX chains Find and Run.
 */
#include "frontend/LayerReach.h"

#include <string>

#include "platform/log.h"
#include "platform/scene.h"

namespace LayerReach {

kl::Component* Find(std::string_view typeName) {
  const kl::TypeInfo* type = kl::TypeInfo::Find(typeName);
  if (!type) return nullptr;
  kl::Component* found = nullptr;
  kl::detail::ForEachComponent(false, [&](kl::Component* c) {
    if (c->Type().IsA(*type)) found = c;
    // Returning false ends the walk, so the first match is kept and later ones are not visited.
    return found == nullptr;
  });
  return found;
}

kl::Object* RefField(kl::Component& owner, std::string_view field) {
  const kl::FieldInfo* info = owner.Type().FindField(field);
  // The kind is checked first because refGet reads the member as an object reference.
  if (!info || info->type->kind != kl::ValueKind::ObjectRef) return nullptr;
  return info->type->refGet(info->access(&owner));
}

kl::GameObject* ObjectField(kl::Component& owner, std::string_view field) {
  kl::Object* held = RefField(owner, field);
  if (auto* object = dynamic_cast<kl::GameObject*>(held)) return object;
  // A field may hold a component instead of an object; its owning object is then the answer. An
  // empty field fails both casts and gives nullptr.
  if (auto* component = dynamic_cast<kl::Component*>(held)) return &component->gameObject();
  return nullptr;
}

// A false result does not tell a missing field from one that holds false.
bool BoolField(kl::Component& owner, std::string_view field) {
  const kl::FieldInfo* info = owner.Type().FindField(field);
  if (!info || info->type->kind != kl::ValueKind::Bool) return false;
  return *static_cast<const bool*>(info->access(&owner));
}

bool Run(kl::Component& owner, std::string_view op, const kl::Arg& arg, std::string_view who) {
  const kl::OpInfo* info = owner.Type().FindOp(op);
  if (!info) {
    kl::Log::Error(std::string(who) + ": " + owner.Type().name + " has no operation " +
                   std::string(op));
    return false;
  }
  info->invoke(&owner, arg);
  return true;
}

void PlaySFX(const std::string& sfxName, std::string_view who) {
  if (sfxName.empty()) return;
  // A missing audio player is passed over silently, while a player without playSFX is logged by
  // Run.
  if (kl::Component* audio = Find("AudioPlayer")) Run(*audio, "playSFX", sfxName, who);
}

}  // namespace LayerReach
