#pragma once
// Blinks a set of objects, faster and faster, then hides them (and optionally removes its own
// object).
#include <vector>

#include "platform/component.h"

class FlickerEffect : public kl::Component {
  KL_TYPE(FlickerEffect)

  float pauzeBeforeStart = 1.3f;  ///< seconds before blinking starts
  float flickerSpeedStart = 15;   ///< blink rate at the start (radians of sine per second)
  float flickerSpeedEnd = 35;     ///< blink rate at the end
  float Duration = 2.0f;          ///< seconds of blinking
  bool DestroyOnFinish = false;   ///< destroy this object when done
  std::vector<kl::Ref<kl::GameObject>> GFX;  ///< the objects to blink

  void Start() override { StartRoutine(Flicker()); }

  static void Describe(kl::TypeBuilder<FlickerEffect>& t) {
    t.Field("pauzeBeforeStart", &FlickerEffect::pauzeBeforeStart)
        .Field("flickerSpeedStart", &FlickerEffect::flickerSpeedStart)
        .Field("flickerSpeedEnd", &FlickerEffect::flickerSpeedEnd)
        .Field("Duration", &FlickerEffect::Duration)
        .Field("DestroyOnFinish", &FlickerEffect::DestroyOnFinish)
        .Field("GFX", &FlickerEffect::GFX);
  }

 private:
  kl::Routine Flicker();
  void ShowAll(bool shown);
};
