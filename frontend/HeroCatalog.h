#pragma once
// The six heroes of the hero-selection screens, by the index the screens browse: ownership key,
// price in coins and the price as the price tag shows it. Hero 0 is free.
#include <array>

#include "core/PrefKeys.h"

struct HeroEntry {
  const char* key;        ///< ownership flag
  int price;              ///< coins; 0 for the free hero
  const char* priceText;  ///< the price tag's words; empty for the free hero
};

inline constexpr std::array<HeroEntry, 6> kHeroes{{
    {PrefKeys::UnlockPlayer1, 0, ""},
    {PrefKeys::UnlockPlayer2, 8000, "8,000"},
    {PrefKeys::UnlockPlayer3, 14000, "14,000"},
    {PrefKeys::UnlockPlayer4, 18000, "18,000"},
    {PrefKeys::UnlockPlayer5, 22000, "22,000"},
    {PrefKeys::UnlockPlayer6, 26000, "26,000"},
}};
