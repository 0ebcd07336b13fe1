/*
 * Stores flags as text, so an absent or different text reads as not set.
 */
#include "core/PrefKeys.h"

#include "platform/prefs.h"

bool IsFlagSet(std::string_view key) {
  return kl::Prefs::GetText(key) == PrefKeys::kFlagSet;
}

void SetFlag(std::string_view key) {
  kl::Prefs::SetText(key, PrefKeys::kFlagSet);
}
