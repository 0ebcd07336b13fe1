#pragma once
// When a recipe's samples are made. A clip loaded from a recipe renders on first use, so runs
// that never mix (headless ones, tests) never spend the time; once a sound device plays, every
// recipe clip loaded so far, and each one loaded later, is rendered ahead on a worker thread, so
// a sound's first use does not stall a frame. Main thread.
#include <functional>
#include <vector>

#include "engine/audio/synth.h"

namespace kl::engine {

// The function a recipe clip makes its samples with: renders `recipe`, or waits for the worker
// that renders it ahead.
std::function<std::vector<float>()> RecipeRenderer(synth::Recipe recipe);

// Starts rendering every live recipe clip ahead, and each one made from now on.
void RenderRecipesAhead();

}  // namespace kl::engine
