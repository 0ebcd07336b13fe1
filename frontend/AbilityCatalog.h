#pragma once
// The six abilities (special moves): ownership key, price in coins, the progress that unlocks
// each, and the flag that records its congratulation was shown. Thresholds are inclusive global
// levels; 0 means the ability has no route through that mode's counter.
#include <array>

#include "core/PrefKeys.h"

struct AbilityEntry {
  const char* key;       ///< ownership flag
  int price;             ///< coins
  int mode1Level;        ///< unlocked once unlocklevel reaches this
  int mode2Level;        ///< or once unlocklevelMode2 reaches this (0: no such route)
  int mode3Level;        ///< or once unlocklevelMode3 reaches this (0: no such route)
  const char* congrats;  ///< set once the congratulation for this ability has been shown
};

inline constexpr std::array<AbilityEntry, 6> kAbilities{{
    {PrefKeys::unlockanimation1, 6000, 2, 0, 0, PrefKeys::congratspanel1},
    {PrefKeys::unlockanimation2, 12000, 5, 0, 0, PrefKeys::congratspanel2},
    {PrefKeys::unlockanimation3, 18000, 8, 22, 0, PrefKeys::congratspanel3},
    {PrefKeys::unlockanimation4, 24000, 11, 25, 0, PrefKeys::congratspanel4},
    {PrefKeys::unlockanimation5, 30000, 14, 0, 42, PrefKeys::congratspanel5},
    {PrefKeys::unlockanimation6, 32000, 17, 0, 45, PrefKeys::congratspanel6},
}};
