#pragma once
// A crate, barrel or the like: attacks break it into its remains and may drop an item.
#include <memory>
#include <string>

#include "core/DamageObject.h"
#include "platform/asset.h"
#include "platform/component.h"

class BreakableObject : public kl::Component, public IDamagable<DamageObject> {
  KL_TYPE(BreakableObject)

  std::string hitSFX;                       ///< sound played when hit
  std::shared_ptr<kl::Prefab> destroyedGO;  ///< the broken remains
  bool orientToImpactDir = false;           ///< turn the remains away from the attacker
  std::shared_ptr<kl::Prefab> spawnItem;    ///< item dropped when broken
  float spawnChance = 100;                  ///< percent chance the item drops
  bool destroyOnHit = false;                ///< remove the object when hit

  void Hit(DamageObject d) override;
  void Start() override;

  static void Describe(kl::TypeBuilder<BreakableObject>& t) {
    t.Field("hitSFX", &BreakableObject::hitSFX)
        .Field("destroyedGO", &BreakableObject::destroyedGO)
        .Field("orientToImpactDir", &BreakableObject::orientToImpactDir)
        .Field("spawnItem", &BreakableObject::spawnItem)
        .Field("spawnChance", &BreakableObject::spawnChance)
        .Field("destroyOnHit", &BreakableObject::destroyOnHit);
  }
};
