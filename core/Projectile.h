#pragma once
// A thrown or shot object that flies along x and hits the first enemies it passes through.
#include <memory>

#include "core/DamageObject.h"
#include "core/UnitEnums.h"
#include "platform/asset.h"
#include "platform/component.h"

class Projectile : public kl::Component {
  KL_TYPE(Projectile)

  float speed = 10;                           ///< units/s along x
  DIRECTION direction = DIRECTION::None;      ///< Right (-1) or Left (1); set by the spawner
  bool destroyOnHit = false;                  ///< disappear at the first enemy hit
  std::shared_ptr<kl::Prefab> EffectOnSpawn;  ///< effect created where it appears
  DamageObject damage;                        ///< the hit it deals; set by the spawner

  void Start() override;
  void OnTriggerEnter(kl::Collider& other) override;

  static void Describe(kl::TypeBuilder<Projectile>& t) {
    t.Field("speed", &Projectile::speed)
        .Field("direction", &Projectile::direction)
        .Field("destroyOnHit", &Projectile::destroyOnHit)
        .Field("EffectOnSpawn", &Projectile::EffectOnSpawn)
        .Field("damage", &Projectile::damage);
  }
};

// Marks, on a child of a unit's graphics, where its projectiles appear.
class ProjectileSpawnPos : public kl::Component {
  KL_TYPE(ProjectileSpawnPos)
};
