#pragma once
// The hero model of the ability screen: tapping an unlocked ability's tile plays that special
// move on the model, so the player sees what the ability does before a fight. It sits on the
// model beside its animator and receives the moves' animation events: the swing's sound plays,
// while the hit, camera-shake, projectile and ready events of a fight have nothing to act on
// here and are taken without effect.
#include <string>

#include "platform/animation.h"
#include "platform/component.h"

class AbilityDemo : public kl::Component {
  KL_TYPE(AbilityDemo)

  kl::Ref<kl::Animator> animator;  ///< the demonstration model's animator

  // Plays special move `ability` (1-6); any other number is logged and ignored.
  void Demonstrate(int ability);

  // Animation events of the special moves.
  void PlaySFX(const std::string& sfxName);
  void Check4Hit() {}
  void CamShake(float intensity) { (void)intensity; }
  void SpawnProjectile(const std::string& prefabName) { (void)prefabName; }
  void Ready() {}

  static void Describe(kl::TypeBuilder<AbilityDemo>& t) {
    t.Field("animator", &AbilityDemo::animator)
        .Op("Demonstrate", &AbilityDemo::Demonstrate)
        .Op("PlaySFX", &AbilityDemo::PlaySFX)
        .Op("Check4Hit", &AbilityDemo::Check4Hit)
        .Op("CamShake", &AbilityDemo::CamShake)
        .Op("SpawnProjectile", &AbilityDemo::SpawnProjectile)
        .Op("Ready", &AbilityDemo::Ready);
  }
};
