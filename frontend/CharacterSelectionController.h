#pragma once
// The reduced hero-selection screen: it opens on the hero stored as last selected, every hero
// (the first included) must be owned to be chosen, browsing only moves the models, and too few
// coins only shows the buy buttons again. No price text, ad, choose, banner or coin display.
#include "frontend/HeroStageBase.h"
#include "platform/statics.h"

class CharacterSelectionController : public HeroStageBase {
  KL_TYPE_DERIVED(CharacterSelectionController, HeroStageBase)

  // The single instance, set when the component first runs.
  static inline kl::Static<kl::Ref<CharacterSelectionController>> Instance;

  void CheckUnlockPlayer();
  void NextCar() { Browse(+1); }
  void PerviousCar() { Browse(-1); }
  void BuyPlayer() { Buy(); }

  void Start() override;

  static void Describe(kl::TypeBuilder<CharacterSelectionController>& t) {
    t.Op("CheckUnlockPlayer", &CharacterSelectionController::CheckUnlockPlayer)
        .Op("NextCar", &CharacterSelectionController::NextCar)
        .Op("PerviousCar", &CharacterSelectionController::PerviousCar)
        .Op("BuyPlayer", &CharacterSelectionController::BuyPlayer);
  }

 protected:
  // Sets the single instance of the concrete screen.
  virtual void TakeInstance() { Instance = this; }
};
