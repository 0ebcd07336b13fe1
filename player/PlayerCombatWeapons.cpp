// The hero's side of weapons and pick-ups: the in-range notifications, picking up, swinging and
// wearing out the weapon in hand.
#include "platform/scene.h"
#include "platform/time.h"
#include "player/PlayerCombat.h"
#include "player/UnitAnimator.h"
#include "player/audio/GlobalAudioPlayer.h"

void PlayerCombat::ItemInRange(kl::GameObject* item) {
  itemInRange = item;
}

void PlayerCombat::ItemOutOfRange(kl::GameObject* item) {
  // With two pick-ups overlapping, the newer one replaces the stored item; the older one's later
  // exit must not clear it, hence the comparison.
  if (itemInRange.Get() == item) itemInRange.Reset();
}

void PlayerCombat::interactWithItem() {
  if (!itemInRange) return;
  if (UnitAnimator* a = animator.Get()) a->SetAnimatorTrigger("Pickup");
  SetState(UNITSTATE::PICKUPITEM);
  SetVelocity(kl::Vector3::Zero());
  Invoke("Ready", 0.3f);
  // The hand-over at 0.2 s comes before Ready at 0.3 s, so the item is delivered while the pick-up
  // action still runs.
  Invoke("pickupItem", 0.2f);
}

void PlayerCombat::pickupItem() {
  // Looks at the stored item again when the timer fires, so one reported out of range meanwhile is
  // skipped.
  if (kl::GameObject* item = itemInRange.Get()) item->SendMessage("OnPickup", &gameObject(), false);
}

void PlayerCombat::equipWeapon(const std::shared_ptr<Weapon>& weapon) {
  currentWeapon = weapon;
  if (!weapon) return;
  weapon->damageObject.inflictor = &gameObject();
  if (weapon->playerHandPrefab) {
    kl::GameObject* bone = weaponBone ? weaponBone.Get() : &gameObject();
    weapon->handModel = kl::Instantiate(weapon->playerHandPrefab, bone);
  }
}

void PlayerCombat::useCurrentWeapon() {
  std::shared_ptr<Weapon> weapon = currentWeapon;
  if (!weapon) return;
  SetState(UNITSTATE::USEWEAPON);
  TurnToDir(currentDirection);
  SetVelocity(kl::Vector3::Zero());
  lastAttackInput = INPUTACTION::WEAPONATTACK;
  lastAttackTime = kl::Time::GameTime();
  weapon->damageObject.inflictor = &gameObject();
  lastAttack = weapon->damageObject;
  hasLastAttack_ = true;
  lastAttackDirection = currentDirection;
  if (!lastAttack.animTrigger.empty()) {
    if (UnitAnimator* a = animator.Get()) a->SetAnimatorTrigger(lastAttack.animTrigger);
  }
  GlobalAudioPlayer::PlaySFX(weapon->useSound);
  float duration = lastAttack.duration;
  Invoke("Ready", duration);
  if (weapon->degenerateType == DEGENERATETYPE::DEGENERATEONUSE) {
    // Wear counts at the start of the swing: a weapon with 1 use left drops to 0 here but stays in
    // the hand until the swing's duration is over.
    weapon->useWeapon();
    if (weapon->timesToUse <= 0) StartRoutine(destroyCurrentWeapon(duration));
  } else if (weapon->timesToUse == 1) {
    StartRoutine(destroyCurrentWeapon(duration));
  }
}

kl::Routine PlayerCombat::destroyCurrentWeapon(float delay) {
  // Remembers the weapon before the wait, so one equipped during the delay is neither broken nor
  // dropped from the hand.
  std::shared_ptr<Weapon> weapon = currentWeapon;
  co_await kl::Seconds{delay};
  if (!weapon) co_return;
  if (weapon->degenerateType == DEGENERATETYPE::DEGENERATEONUSE) {
    GlobalAudioPlayer::PlaySFX(weapon->breakSound);
  }
  // Must come before the model is destroyed, because the broken-weapon effect is placed at the
  // model's position.
  weapon->BreakWeapon();
  if (kl::GameObject* model = weapon->handModel.Get()) kl::Destroy(model);
  if (currentWeapon == weapon) currentWeapon.reset();
}
