#pragma once
// A one-shot animation of an object's local rotation: while enabled it turns the object from
// its rotation at the first frame by `swing` over `duration` seconds, then holds. Scene data
// starts it disabled and enabling it plays it (a van's door swinging open, a tyre tipping over).
#include "platform/component.h"
#include "platform/math.h"

class SwingAnimation : public kl::Component {
  KL_TYPE(SwingAnimation)

  kl::Vector3 swing;      ///< degrees about the local x, y and z axes at the end
  float duration = 1.0f;  ///< s from start to end

  void Start() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<SwingAnimation>& t) {
    t.Field("swing", &SwingAnimation::swing).Field("duration", &SwingAnimation::duration);
  }

 private:
  kl::Quaternion rest_;
  float elapsed_ = 0;
};
