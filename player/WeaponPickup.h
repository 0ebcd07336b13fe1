#pragma once
// A weapon lying in the level: tells a hero who comes within `pickUpRange` that it is in range,
// and hands its weapon over when the hero picks it up.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"
#include "player/Weapon.h"

class WeaponPickup : public kl::Component {
  KL_TYPE(WeaponPickup)

  Weapon weapon;                                 ///< what is handed over
  std::string SFX;                               ///< played when taken
  std::shared_ptr<kl::Prefab> pickupEffect;      ///< spawned where the pick-up was; may be empty
  float pickUpRange = 1.0f;                      ///< reach, units
  std::vector<kl::Ref<kl::GameObject>> Players;  ///< candidates: the objects tagged "Player"
  kl::Ref<kl::GameObject> playerinRange;         ///< the player told that it is in range

  void OnPickup(kl::GameObject* player);
  void GiveWeaponToPlayer(kl::GameObject* player);

  // The pick-ups enabled on active objects, in the order they were enabled.
  static inline kl::Static<std::vector<WeaponPickup*>> Enabled;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

  static void Describe(kl::TypeBuilder<WeaponPickup>& t) {
    t.Field("weapon", &WeaponPickup::weapon)
        .Field("SFX", &WeaponPickup::SFX)
        .Field("pickupEffect", &WeaponPickup::pickupEffect)
        .Field("pickUpRange", &WeaponPickup::pickUpRange)
        .Field("Players", &WeaponPickup::Players)
        .Field("playerinRange", &WeaponPickup::playerinRange)
        .Op("OnPickup", &WeaponPickup::OnPickup)
        .Op("GiveWeaponToPlayer", &WeaponPickup::GiveWeaponToPlayer);
  }
};
