#pragma once
// The abilities (special moves): keeps each ability's lock button and on-screen button in step
// with its key, unlocks abilities by progress every frame (opening the menu's congratulation
// panel the first time each one unlocks that way), and sells them for coins. The result screen
// and the ad rewards reach it through its single instance.
#include <vector>

#include "frontend/MenuLinks.h"
#include "platform/component.h"
#include "platform/statics.h"

class AnimationAbility : public kl::Component {
  KL_TYPE(AnimationAbility)

  std::vector<kl::Ref<kl::GameObject>> Abilitieslockbtn;         ///< lock button per ability (6)
  kl::Ref<kl::GameObject> abilityenoughtcoinspanel;              ///< not-enough-coins panel
  std::vector<kl::Ref<kl::GameObject>> AbilitiesTouchScreenbtn;  ///< ability button per ability

  // The single instance, set when the component first runs.
  static inline kl::Static<kl::Ref<AnimationAbility>> Instance;

  // Shows each ability's button or lock from its key alone.
  void Checkunlockanimation();
  // Unlocks every ability whose progress threshold is reached.
  void CheckAnimationlLock();
  void buyanimation1() { BuyAnimation(0); }
  void buyanimation2() { BuyAnimation(1); }
  void buyanimation3() { BuyAnimation(2); }
  void buyanimation4() { BuyAnimation(3); }
  void buyanimation5() { BuyAnimation(4); }
  void buyanimation6() { BuyAnimation(5); }

  void Start() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<AnimationAbility>& t) {
    t.Field("Abilitieslockbtn", &AnimationAbility::Abilitieslockbtn)
        .Field("abilityenoughtcoinspanel", &AnimationAbility::abilityenoughtcoinspanel)
        .Field("AbilitiesTouchScreenbtn", &AnimationAbility::AbilitiesTouchScreenbtn)
        .Op("Checkunlockanimation", &AnimationAbility::Checkunlockanimation)
        .Op("CheckAnimationlLock", &AnimationAbility::CheckAnimationlLock)
        .Op("buyanimation1", &AnimationAbility::buyanimation1)
        .Op("buyanimation2", &AnimationAbility::buyanimation2)
        .Op("buyanimation3", &AnimationAbility::buyanimation3)
        .Op("buyanimation4", &AnimationAbility::buyanimation4)
        .Op("buyanimation5", &AnimationAbility::buyanimation5)
        .Op("buyanimation6", &AnimationAbility::buyanimation6);
  }

 private:
  // Buys ability k + 1 (price from the ability table).
  void BuyAnimation(size_t k);
  // Shows ability k + 1's button (unlocked) or its lock.
  void ShowUnlocked(size_t k, bool unlocked);

  MenuLinks::CoinDisplay coins_;
};
