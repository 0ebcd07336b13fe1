#pragma once
// Keeps a 3D object at a fixed world position while it sits below interface rectangles (a hero
// stage inside the menu's panels): a rectangle places its children at its pixel position, which
// would put a model hundreds of units away from the camera. The object still follows its panel's
// active state. Applied when enabled and after each frame's layout.
#include "platform/component.h"
#include "platform/math.h"

class WorldPlacement : public kl::Component {
  KL_TYPE(WorldPlacement)

  kl::Vector3 position;  ///< world position to keep, units

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

  static void Describe(kl::TypeBuilder<WorldPlacement>& t) {
    t.Field("position", &WorldPlacement::position);
  }

 private:
  void Apply();
};
