#pragma once
// Keeps what is drawn of a unit on the open side of walls. A unit's body is an upright capsule,
// but its figure reaches beyond it: the head of a figure flying or lying on its back is a body
// length behind the capsule, fists and feet reach ahead of it. Each frame after animation, where
// the pose reaches into a wall the unit is moved back out by that much, as if its body had grown
// to the pose. On the unit's model object, beside its Animator and FigureRenderer.
#include "platform/component.h"
#include "platform/layers.h"

class FigureClearance : public kl::Component {
  KL_TYPE(FigureClearance)

  kl::LayerMask walls{1u};  ///< what the figure keeps out of; the "Default" layer (layer 0),
                            ///< where the street's walls and railings are. Bodies never count.

  void LateUpdate() override;

  static void Describe(kl::TypeBuilder<FigureClearance>& t) {
    t.Field("walls", &FigureClearance::walls);
  }
};
