#pragma once
// A weapon: held by its pick-up while it lies in the level, then by the hero until it wears out.
#include <memory>
#include <string>

#include "core/DamageObject.h"
#include "platform/asset.h"
#include "platform/component.h"

enum class DEGENERATETYPE : int32_t { DEGENERATEONUSE = 0, DEGENERATEONHIT = 1 };
KL_ENUM(DEGENERATETYPE, DEGENERATEONUSE, DEGENERATEONHIT)

struct Weapon {
  KL_TYPE(Weapon)

  std::string weaponName;                        ///< display name
  std::shared_ptr<kl::Prefab> playerHandPrefab;  ///< the model shown in the hero's hand
  kl::Ref<kl::GameObject> handModel;             ///< its instance in the hand, once equipped
  std::shared_ptr<kl::Prefab> WeaponEndState;    ///< broken-weapon effect; may be empty
  int timesToUse = 1;                            ///< remaining uses (or hits), 0..1000
  DEGENERATETYPE degenerateType = DEGENERATETYPE::DEGENERATEONUSE;
  DamageObject damageObject;  ///< the swing
  std::string useSound;       ///< played on each swing
  std::string breakSound;     ///< played when it breaks

  // One wear step: timesToUse - 1, kept within 0..1000.
  void useWeapon();
  // A swing that hit: wears a weapon that wears by hits; the last remaining hit sounds like
  // breaking.
  void onHitSomething();
  // Spawns the broken-weapon effect where the hand model is.
  void BreakWeapon();

  static void Describe(kl::TypeBuilder<Weapon>& t) {
    t.Field("weaponName", &Weapon::weaponName)
        .Field("playerHandPrefab", &Weapon::playerHandPrefab)
        .Field("WeaponEndState", &Weapon::WeaponEndState)
        .Field("timesToUse", &Weapon::timesToUse)
        .Field("degenerateType", &Weapon::degenerateType)
        .Field("damageObject", &Weapon::damageObject)
        .Field("useSound", &Weapon::useSound)
        .Field("breakSound", &Weapon::breakSound);
  }
};
