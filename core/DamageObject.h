#pragma once
// One attack: what it does to its target and where its hit sphere or box lies. Copied by value
// into hits; attack lists of heroes, enemies and weapons hold these.
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"

class DamageObject {
  KL_TYPE(DamageObject)

  std::string animTrigger;            ///< animation trigger the attacker plays
  int damage = 0;                     ///< health points removed from the target
  float duration = 1.0f;              ///< seconds the attack occupies the attacker
  float comboResetTime = 0.5f;        ///< seconds after it in which the next combo step may follow
  std::string hitSFX;                 ///< sound played at the target when it lands
  bool knockDown = false;             ///< the target is knocked down instead of flinching
  bool slowMotionEffect = false;      ///< a landed hit starts a short slow motion
  bool DefenceOverride = false;       ///< cannot be blocked by defending
  bool isGroundAttack = false;        ///< can reach a target lying on the ground
  float CollSize = 0;                 ///< size of the hit volume (units)
  float collDistance = 0;             ///< forward distance of its centre from the attacker (units)
  float collHeight = 0;               ///< height of its centre above the attacker (units)
  kl::Ref<kl::GameObject> inflictor;  ///< the attacker

  DamageObject() = default;
  DamageObject(int dmg, kl::GameObject* inf) : damage(dmg), inflictor(inf) {}

  static void Describe(kl::TypeBuilder<DamageObject>& t) {
    t.Field("animTrigger", &DamageObject::animTrigger)
        .Field("damage", &DamageObject::damage)
        .Field("duration", &DamageObject::duration)
        .Field("comboResetTime", &DamageObject::comboResetTime)
        .Field("hitSFX", &DamageObject::hitSFX)
        .Field("knockDown", &DamageObject::knockDown)
        .Field("slowMotionEffect", &DamageObject::slowMotionEffect)
        .Field("DefenceOverride", &DamageObject::DefenceOverride)
        .Field("isGroundAttack", &DamageObject::isGroundAttack)
        .Field("CollSize", &DamageObject::CollSize)
        .Field("collDistance", &DamageObject::collDistance)
        .Field("collHeight", &DamageObject::collHeight)
        .Field("inflictor", &DamageObject::inflictor);
  }
};

// Anything that can be hit: heroes, enemies, breakable objects. Attack code finds it on the
// collider it touched and calls Hit.
template <class T>
class IDamagable {
 public:
  virtual ~IDamagable() = default;
  virtual void Hit(T attack) = 0;
};

// The first component of `object` that can be hit, or nullptr.
inline IDamagable<DamageObject>* DamagableOn(const kl::GameObject& object) {
  return object.GetComponent<IDamagable<DamageObject>>();
}
