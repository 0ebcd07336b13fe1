#pragma once
// Conditions of `expect` and `wait until`: a registered condition word with its words
// ("prefs coins >= 10", "scene Game", "count #Enemy == 0", "active /Canvas/Pause",
// "log \"Level Complete\"") or "TARGET OP VALUE" ("@EnemyAI.state == IDLE").
#include <string>

#include "app/lib/script/registry.h"

namespace kl::script {

// Reads the condition that `words` (the words after `expect` or `wait until`) spell out; sets
// `error` and returns an empty condition when they do not.
Condition ReadCondition(const Words& words, std::string& error);

}  // namespace kl::script
