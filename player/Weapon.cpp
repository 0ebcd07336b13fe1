/*
 * Counts down a weapon's remaining uses and spawns its broken form when told to.
 */
#include "player/Weapon.h"

#include "platform/scene.h"

KL_REGISTER(Weapon);

void Weapon::useWeapon() {
  timesToUse = kl::Clamp(timesToUse - 1, 0, 1000);
}

void Weapon::onHitSomething() {
  if (degenerateType == DEGENERATETYPE::DEGENERATEONHIT) useWeapon();
  // Checked after the wear, so 2 becoming 1 already sets the breaking sound for the next hit.
  if (timesToUse == 1) damageObject.hitSFX = breakSound;
}

void Weapon::BreakWeapon() {
  if (!WeaponEndState) return;
  kl::GameObject* model = handModel.Get();
  kl::Vector3 at = model ? model->transform().Position() : kl::Vector3();
  kl::Instantiate(WeaponEndState, at);
}
