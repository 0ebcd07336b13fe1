/*
 * Compares the chosen level and mode with the layouts the loaded scene holds, and words the
 * refusal. It only reads the world and the store. The level is tested before the mode, so when
 * both are wrong the level is the one reported.
 */
#include "app/lib/options_level_check.h"

#include "core/PrefKeys.h"
#include "frontend/gamecontrol.h"
#include "platform/prefs.h"

namespace kl::app {

namespace {

// Levels are numbered 0-59 over the three modes, twenty each.
constexpr int kLevelsPerMode = 20;

// Integer division gives 1 for levels 0 to 19, 2 for 20 to 39 and 3 for 40 to 59.
int ModeOf(int level) {
  return level / kLevelsPerMode + 1;
}

gamecontrol* LevelSwitch(const World& world) {
  gamecontrol* found = nullptr;
  // The search has to end at the first hit, or the next object without the component would set
  // found back to null.
  world.ForEachObject([&](GameObject* o) {
    found = o->GetComponent<gamecontrol>();
    return found == nullptr;
  });
  return found;
}

}  // namespace

std::string CheckLevelChoice(const Options& options, const World& world) {
  if (!options.mode && !options.level) return "";
  const gamecontrol* levels = LevelSwitch(world);
  if (!levels) return "";
  int first = -1, last = -1;
  for (size_t i = 0; i < levels->levels.size(); ++i) {
    // A slot's index is its level number, so empty slots are skipped, not closed up. With only 20
    // to 39 filled, first is 20, last is 39 and the scene's mode is 2.
    if (!levels->levels[i]) continue;
    if (first < 0) first = static_cast<int>(i);
    last = static_cast<int>(i);
  }
  const std::string scene = world.ActiveScene().name;
  if (first < 0) return "the scene " + scene + " holds no level layouts";
  const int sceneMode = ModeOf(first);
  const std::string holds = "the scene " + scene + " holds levels " + std::to_string(first) + "-" +
                            std::to_string(last) + " (mode " + std::to_string(sceneMode) + ")";
  const int mode = options.mode.value_or(Prefs::GetInt(PrefKeys::whichmode));
  const int level = options.level.value_or(Prefs::GetInt(PrefKeys::selectedlevel));
  // The bounds are tested before the slot is read, and an empty slot between first and last is
  // refused as well.
  const bool held = level >= 0 && static_cast<size_t>(level) < levels->levels.size() &&
                    levels->levels[static_cast<size_t>(level)];
  if (!held) {
    return std::string(options.level ? "--level " : "selectedlevel ") + std::to_string(level) +
           ": " + holds;
  }
  if (mode != sceneMode) {
    return std::string(options.mode ? "--mode " : "whichmode ") + std::to_string(mode) + ": " +
           holds + "; give --mode " + std::to_string(sceneMode);
  }
  return "";
}

}  // namespace kl::app
