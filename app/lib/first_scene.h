#pragma once
// The first scene of a run: --scene by name, by build index or as a scene file outside the
// build list (test and benchmark fixtures), else build index 0.
#include <string>

#include "engine/core/world.h"

namespace kl::app {

// Loads it now; false after saying why on the error output.
bool LoadFirstScene(World& world, const std::string& scene);

}  // namespace kl::app
