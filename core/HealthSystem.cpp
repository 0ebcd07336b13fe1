/*
 * Changes health within its bounds, then reports the new fraction to the listeners.
 */
#include "core/HealthSystem.h"

#include "core/UnitState.h"
#include "platform/math.h"

KL_REGISTER(HealthSystem);
// UnitState is written entirely in its header, so its registration sits here.
KL_REGISTER(UnitState);

void HealthSystem::SubstractHealth(int damage) {
  if (!invulnerable) {
    CurrentHp = kl::Clamp(CurrentHp - damage, 0, MaxHp);
    // Sent before the change event, and again for a further hit at 0.
    if (CurrentHp == 0) gameObject().SendMessage("Death", {}, false);
  }
  SendUpdateEvent();
}

void HealthSystem::AddHealth(int amount) {
  CurrentHp = kl::Clamp(CurrentHp + amount, 0, MaxHp);
  SendUpdateEvent();
}

void HealthSystem::SendUpdateEvent() {
  if (!onHealthChange->HasListeners()) return;
  // For example, 5 of 20 points gives 0.25.
  float percentage = (1.0f / static_cast<float>(MaxHp)) * static_cast<float>(CurrentHp);
  onHealthChange->Raise(percentage, &gameObject());
}
