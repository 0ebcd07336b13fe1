/*
 * Reads the chosen mode and level from the preferences at start and activates the matching layout.
 */
#include "frontend/gamecontrol.h"

#include <string>

#include "core/PrefKeys.h"
#include "platform/log.h"
#include "platform/prefs.h"

KL_REGISTER(gamecontrol);

void gamecontrol::Start() {
  Instance = this;
  const int mode = kl::Prefs::GetInt(PrefKeys::whichmode);
  // Instance is already set by now, even when no layout gets activated.
  if (mode < 1 || mode > 3) return;
  const int level = kl::Prefs::GetInt(PrefKeys::selectedlevel);
  if (level < 0 || static_cast<size_t>(level) >= levels.size() || !levels[level]) {
    kl::Log::Error("gamecontrol: no level layout for level " + std::to_string(level));
    return;
  }
  levels[level]->SetActive(true);
}
