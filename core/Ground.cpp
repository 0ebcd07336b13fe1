/*
 * Answers what a unit stands on with one shared overlap query that differs only in its layers.
 * Footing puts a memo in front of each question, keyed by the capsule's bounds and radius.
 */
#include "core/Ground.h"

#include "platform/layers.h"

namespace Ground {

namespace {

bool Touches(const kl::CapsuleCollider* capsule, kl::LayerMask layers) {
  if (!capsule) return false;
  kl::Bounds b = capsule->Bounds();
  // The lower sphere's centre lies one radius above the bottom, less 0.1: with centre y 1, extent
  // 1 and radius 0.3 it is 0.2, so the probe reaches down to -0.1.
  kl::Vector3 bottom(b.center.x, b.center.y - b.extents.y + capsule->radius - 0.1f, b.center.z);
  return kl::Physics::CheckCapsule(b.center, bottom, capsule->radius, layers);
}

kl::LayerMask Props() {
  return kl::LayerMask{}.Add(kl::Layers::NameToLayer("DestroyableObject"));
}

// What the probes of a capsule depend on: its bounds and radius.
ProbeMemo<7>::Key CapsuleKey(const kl::CapsuleCollider& c) {
  kl::Bounds b = c.Bounds();
  return ProbeMemo<7>::KeyOf(b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y,
                             b.extents.z, c.radius);
}

}  // namespace

kl::LayerMask Layers() {
  return Props().Add(kl::Layers::NameToLayer("Environment"));
}

bool Beneath(const kl::CapsuleCollider* capsule) {
  return Touches(capsule, Layers());
}

bool IsProp(const kl::CapsuleCollider* capsule) {
  return Touches(capsule, Props());
}

bool Footing::Beneath(const kl::CapsuleCollider* capsule) {
  // The null test must come first, because building the key dereferences the capsule.
  return capsule &&
         ground_.Answer(CapsuleKey(*capsule), [capsule] { return Ground::Beneath(capsule); });
}

bool Footing::IsProp(const kl::CapsuleCollider* capsule) {
  // The qualified name reaches the free function; a bare IsProp would find this member.
  return capsule &&
         prop_.Answer(CapsuleKey(*capsule), [capsule] { return Ground::IsProp(capsule); });
}

}  // namespace Ground
