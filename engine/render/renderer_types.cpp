// The renderer components exist in every run, so they are registered with the engine; only
// the windowed game draws them.
#include "platform/renderer.h"

#include "engine/core/world.h"
#include "platform/scene.h"

namespace kl {
KL_REGISTER(ShapeRenderer);
KL_REGISTER(FigureRenderer);
KL_REGISTER(SceneLighting);

std::vector<Renderer*> RenderersInScene() {
  if (const std::vector<Renderer*>* listed = World::Current().index().Renderers()) return *listed;
  return FindObjectsOfType<Renderer>();
}
}  // namespace kl
