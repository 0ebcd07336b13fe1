#pragma once
// Whether the level the command line chose (--mode, --level) is one the first scene can play.
#include <string>

#include "app/lib/options.h"
#include "engine/core/world.h"

namespace kl::app {

// With --mode or --level, a first scene that has a level switch (`gamecontrol`) must hold a
// layout for the level (--level, else the stored `selectedlevel`), and the mode (--mode, else the
// stored `whichmode`) must be the mode of the scene's levels; otherwise the scene would start
// with no level at all. Call after the first scene was loaded and before its first frame, before
// the options are stored, so a refused choice leaves the store as it was. Returns why the choice
// does not fit, or an empty text.
std::string CheckLevelChoice(const Options& options, const World& world);

}  // namespace kl::app
