#pragma once
// The six heroes of the hero-selection screens, by the index the screens browse: their ownership
// keys. What each costs is the economy's (core/Economy.h); hero 0 is free.
#include <array>

#include "core/Economy.h"
#include "core/PrefKeys.h"

struct HeroEntry {
  const char* key;  ///< ownership flag
};

inline constexpr std::array<HeroEntry, Economy::kHeroes> kHeroes{{
    {PrefKeys::UnlockPlayer1},
    {PrefKeys::UnlockPlayer2},
    {PrefKeys::UnlockPlayer3},
    {PrefKeys::UnlockPlayer4},
    {PrefKeys::UnlockPlayer5},
    {PrefKeys::UnlockPlayer6},
}};
