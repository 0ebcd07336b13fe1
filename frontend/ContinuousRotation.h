#pragma once
// Turns its object continuously about its own axes (wheels, fans).
#include "platform/component.h"
#include "platform/math.h"

class ContinuousRotation : public kl::Component {
  KL_TYPE(ContinuousRotation)

  kl::Vector3 speed;  ///< degrees/s about the object's local x, y and z axes

  void Update() override;

  static void Describe(kl::TypeBuilder<ContinuousRotation>& t) {
    t.Field("speed", &ContinuousRotation::speed);
  }
};
