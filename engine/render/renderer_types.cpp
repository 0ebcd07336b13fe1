// The renderer components exist in every run, so they are registered with the engine; only
// the windowed game draws them.
#include "platform/renderer.h"

namespace kl {
KL_REGISTER(ShapeRenderer);
KL_REGISTER(FigureRenderer);
KL_REGISTER(SceneLighting);
}  // namespace kl
