#pragma once
// Reads the loaded scenes for the world pass: every shown renderer becomes mesh instances
// (shapes, posed figures, blob shadows), and the first active SceneLighting gives the light.
// Reads only; game thread, in the frame's drawing step.
#include "platform/renderer.h"
#include "render/instances.h"

namespace kl::render {

struct Lighting {
  Color sky = {0.45f, 0.6f, 0.8f};
  Color fog = {0.6f, 0.65f, 0.75f};
  float fogDensity = 0.02f;
  Color ambient = {0.35f, 0.35f, 0.4f};
  Color sun = {1.0f, 0.95f, 0.85f};
  Vector3 sunDirection = {0.3f, -1.0f, 0.4f};
};

// Fills `out` (cleared first) from the current world and returns the scene's lighting (the
// defaults above when no SceneLighting is active).
Lighting CollectScene(InstanceLists& out);

}  // namespace kl::render
