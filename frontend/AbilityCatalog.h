#pragma once
// The six abilities (special moves): ownership key, the progress that unlocks each, and the flag
// that records its congratulation was shown. Thresholds are inclusive global levels; 0 means the
// ability has no route through that mode's counter. What each costs is the economy's
// (core/Economy.h).
#include <array>

#include "core/Economy.h"
#include "core/PrefKeys.h"

struct AbilityEntry {
  const char* key;       ///< ownership flag
  int mode1Level;        ///< unlocked once unlocklevel reaches this
  int mode2Level;        ///< or once unlocklevelMode2 reaches this (0: no such route)
  int mode3Level;        ///< or once unlocklevelMode3 reaches this (0: no such route)
  const char* congrats;  ///< set once the congratulation for this ability has been shown
};

inline constexpr std::array<AbilityEntry, Economy::kAbilities> kAbilities{{
    {PrefKeys::unlockanimation1, 2, 0, 0, PrefKeys::congratspanel1},
    {PrefKeys::unlockanimation2, 5, 0, 0, PrefKeys::congratspanel2},
    {PrefKeys::unlockanimation3, 8, 22, 0, PrefKeys::congratspanel3},
    {PrefKeys::unlockanimation4, 11, 25, 0, PrefKeys::congratspanel4},
    {PrefKeys::unlockanimation5, 14, 0, 42, PrefKeys::congratspanel5},
    {PrefKeys::unlockanimation6, 17, 0, 45, PrefKeys::congratspanel6},
}};
