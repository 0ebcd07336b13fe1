/*
 * Fires the animator trigger of a chosen special move on the demonstration model and hands the
 * sound events of that animation to the audio object.
 */
#include "frontend/AbilityDemo.h"

#include <array>
#include <string>

#include "frontend/MenuPeer.h"
#include "platform/log.h"

KL_REGISTER(AbilityDemo);

void AbilityDemo::Demonstrate(int ability) {
  static constexpr std::array<const char*, 6> kMoves = {"BuyAnimation1", "BuyAnimation2",
                                                        "BuyAnimation3", "BuyAnimation4",
                                                        "BuyAnimation5", "BuyAnimation6"};
  if (ability < 1 || ability > 6) {
    kl::Log::Error("AbilityDemo: no ability " + std::to_string(ability));
    return;
  }
  // Abilities count from 1 and the table from 0, so ability 3 reads index 2.
  if (animator) animator->SetTrigger(kMoves[static_cast<size_t>(ability - 1)]);
}

void AbilityDemo::PlaySFX(const std::string& sfxName) {
  if (!sfxName.empty() && MenuPeer::Find("AudioPlayer"))
    MenuPeer::Call("AbilityDemo", "AudioPlayer", "playSFX", sfxName);
}
