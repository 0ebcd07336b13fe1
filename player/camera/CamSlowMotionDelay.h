#pragma once
// Slows the whole game for a moment of real time, then restores the configured time scale.
#include "platform/component.h"

class CamSlowMotionDelay : public kl::Component {
  KL_TYPE(CamSlowMotionDelay)

  float slowMotionTimeScale = 0.2f;  ///< time scale while slowed

  // Slows the game for `duration` seconds of real time; a new request restarts the timing.
  void StartSlowMotionDelay(float duration);

  static void Describe(kl::TypeBuilder<CamSlowMotionDelay>& t) {
    t.Field("slowMotionTimeScale", &CamSlowMotionDelay::slowMotionTimeScale)
        .Op("StartSlowMotionDelay", &CamSlowMotionDelay::StartSlowMotionDelay);
  }

 private:
  kl::Routine SlowMotion(float duration);
};
