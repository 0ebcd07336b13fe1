#pragma once
// Resuming a saved level (app/lib/replay/level_save.h): the save is played again in the run's
// fresh world, at headless speed and on a store of its own in memory, up to its last frame,
// every checkpoint compared with the recorded state. Only when all of them match is the store
// made what it was at that frame (in one transaction) and the save goes on from there: the
// player is exactly where the save left the level. Main thread.
#include <string>

#include "app/lib/replay/replay_file.h"
#include "engine/core/runtime.h"

namespace kl::replay {

// Plays `save` in `runtime`'s fresh world, whose store is the run's own. Returns false, saying
// why in `error`, when the save does not play as it was recorded; the run's store is then left
// as it was (the world is not: the caller starts over or ends the run).
bool ResumeLevel(engine::Runtime& runtime, const Replay& save, std::string& error);

}  // namespace kl::replay
