/*
 * Opens the reduced hero stage on the stored hero: its model is shown first, then the lock state
 * follows from that hero's ownership flag.
 */
#include "frontend/CharacterSelectionController.h"

#include "core/PrefKeys.h"
#include "frontend/HeroCatalog.h"
#include "platform/prefs.h"

KL_REGISTER(CharacterSelectionController);

void CharacterSelectionController::Start() {
  TakeInstance();
  currentplayer = kl::Prefs::GetInt(PrefKeys::LastSelectedPlayer);
  ShowCurrentModel();
  CheckUnlockPlayer();
}

void CharacterSelectionController::CheckUnlockPlayer() {
  // An index outside the catalog leaves the buttons as they are.
  if (currentplayer < 0 || static_cast<size_t>(currentplayer) >= kHeroes.size()) return;
  ShowLocked(!IsFlagSet(kHeroes[static_cast<size_t>(currentplayer)].key));
}
