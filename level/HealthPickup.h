#pragma once
// A pick-up that restores the hero's health when he comes within range, then disappears.
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/statics.h"

class HealthPickup : public kl::Component {
  KL_TYPE(HealthPickup)

  int RestoreHP = 1;                             ///< health points given
  std::string pickupSFX;                         ///< sound played where it is picked up
  std::shared_ptr<kl::Prefab> pickupEffect;      ///< effect created where it is picked up
  float pickUpRange = 1.0f;                      ///< distance below which a hero takes it (units)
  std::vector<kl::Ref<kl::GameObject>> Players;  ///< the heroes, collected when it first runs

  void AddHealthToPlayer(kl::GameObject* player);

  // The pick-ups enabled on active objects, in the order they were enabled.
  static inline kl::Static<std::vector<HealthPickup*>> Enabled;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

  static void Describe(kl::TypeBuilder<HealthPickup>& t) {
    t.Field("RestoreHP", &HealthPickup::RestoreHP)
        .Field("pickupSFX", &HealthPickup::pickupSFX)
        .Field("pickupEffect", &HealthPickup::pickupEffect)
        .Field("pickUpRange", &HealthPickup::pickUpRange)
        .Field("Players", &HealthPickup::Players);
  }
};
