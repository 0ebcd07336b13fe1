#pragma once
// What the bots know of the campaign's shape, and how they write a time: the level scene and
// frontier key of each mode, the levels a mode holds, "12.3 s".
#include <cstdio>
#include <string>

#include "core/PrefKeys.h"

namespace kl::bot {

struct Mode {
  const char* scene;     // the mode's level scene
  const char* frontier;  // the key of the mode's highest unlocked level
};
inline constexpr Mode kModes[] = {{"Game", PrefKeys::unlocklevel},
                                  {"Game2", PrefKeys::unlocklevelMode2},
                                  {"Game3", PrefKeys::unlocklevelMode3}};
inline constexpr int kModeCount = 3;
inline constexpr int kLevelsPerMode = 20;

inline std::string SecondsText(float t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", t);
  return text;
}

}  // namespace kl::bot
