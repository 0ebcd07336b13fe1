#pragma once
// A second reduced hero-selection screen, identical in behaviour to CharacterSelectionController
// and with a single instance of its own.
#include "frontend/CharacterSelectionController.h"

class Playerselection : public CharacterSelectionController {
  KL_TYPE_DERIVED(Playerselection, CharacterSelectionController)

  // The single instance, set when the component first runs.
  static inline kl::Static<kl::Ref<Playerselection>> Instance;

 protected:
  void TakeInstance() override { Instance = this; }
};
