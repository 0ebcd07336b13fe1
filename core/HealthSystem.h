#pragma once
// A unit's health. Every change is announced on one process-wide event that all health bars
// hear; reaching 0 sends the unit the message "Death".
#include "platform/component.h"
#include "platform/event.h"
#include "platform/statics.h"

using OnHealthChange = kl::Event<float, kl::GameObject*>;
// The enemy-destroyed event's signature.
using UnitEventHandler = kl::Event<kl::GameObject*>;

class HealthSystem : public kl::Component {
  KL_TYPE(HealthSystem)

  int MaxHp = 20;             ///< maximum health
  int CurrentHp = 20;         ///< current health, kept within 0..MaxHp
  bool invulnerable = false;  ///< damage is ignored (the change event still fires)

  // (percentage 0..1, unit)
  static inline kl::Static<OnHealthChange> onHealthChange;

  // Removes `damage` points (negative damage heals), clamped to 0..MaxHp; at 0 the unit is sent
  // "Death". The change event follows in every case.
  void SubstractHealth(int damage);
  void AddHealth(int amount);
  bool isDead() const { return CurrentHp == 0; }
  void SendUpdateEvent();

  void Start() override { SendUpdateEvent(); }

  static void Describe(kl::TypeBuilder<HealthSystem>& t) {
    t.Field("MaxHp", &HealthSystem::MaxHp)
        .Field("CurrentHp", &HealthSystem::CurrentHp)
        .Field("invulnerable", &HealthSystem::invulnerable)
        .Op("SubstractHealth", &HealthSystem::SubstractHealth)
        .Op("AddHealth", &HealthSystem::AddHealth)
        .Op("SendUpdateEvent", &HealthSystem::SendUpdateEvent);
  }
};
