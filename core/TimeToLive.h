#pragma once
// Destroys its object a set time after it first runs.
#include "platform/component.h"

class TimeToLive : public kl::Component {
  KL_TYPE(TimeToLive)

  float LifeTime = 1.0f;  ///< seconds of game time before the object is destroyed

  void Start() override { Invoke("DestroyGO", LifeTime); }
  void DestroyGO();

  static void Describe(kl::TypeBuilder<TimeToLive>& t) {
    t.Field("LifeTime", &TimeToLive::LifeTime).Op("DestroyGO", &TimeToLive::DestroyGO);
  }
};
