#pragma once
// The pulsing hand that tells the player to walk on to the next arena.
#include <string>

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/ui_graphic.h"

class HandPointer : public kl::Component {
  KL_TYPE(HandPointer)

  kl::Ref<kl::Image> sprite;
  float speed = 0.8f;             ///< cycles per second of the pulse
  float delayBeforeStart = 1.0f;  ///< seconds from activation to the first pulse
  std::string sfx;                ///< played at the start of each pulse; "" none
  kl::AnimationCurve alphaCurve;  ///< alpha over a pulse's progress 0..1
  bool HandActive = false;
  float t = 0;          ///< what is left of the running pulse, 1..0
  float startTime = 0;  ///< game time after which pulses run

  void ActivateHandPointer();
  void DeActivateHandPointer() { HandActive = false; }

  void Awake() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<HandPointer>& t) {
    t.Field("sprite", &HandPointer::sprite)
        .Field("speed", &HandPointer::speed)
        .Field("delayBeforeStart", &HandPointer::delayBeforeStart)
        .Field("sfx", &HandPointer::sfx)
        .Field("alphaCurve", &HandPointer::alphaCurve)
        .Field("HandActive", &HandPointer::HandActive)
        .Field("t", &HandPointer::t)
        .Field("startTime", &HandPointer::startTime)
        .Op("ActivateHandPointer", &HandPointer::ActivateHandPointer)
        .Op("DeActivateHandPointer", &HandPointer::DeActivateHandPointer);
  }
};
