#pragma once
// Shakes the camera's local offset along three authored curves. Several shakes may run at once;
// the one that writes last in a frame wins, and each ends by putting the offset back to zero.
#include "platform/component.h"
#include "platform/curve.h"

class CamShake : public kl::Component {
  KL_TYPE(CamShake)

  kl::AnimationCurve camShakeX;  ///< offset along X over the shake's parameter
  kl::AnimationCurve camShakeY;
  kl::AnimationCurve camShakeZ;
  float multiplier = 1.0f;  ///< scales every shake
  bool randomize = false;   ///< give each axis a random sign per shake
  // The shake's parameter runs from 0 to `time` at 1/`time` per second, so a shake lasts
  // time squared seconds (0.25 s with the default).
  float time = 0.5f;

  // Starts a shake of this intensity.
  void Shake(float intensity) { StartRoutine(DoShake(intensity)); }
  // Shakes the main camera, when there is one and it has this component.
  static void ShakeMainCamera(float intensity);
  kl::Routine DoShake(float scale);

  static void Describe(kl::TypeBuilder<CamShake>& t) {
    t.Field("camShakeX", &CamShake::camShakeX)
        .Field("camShakeY", &CamShake::camShakeY)
        .Field("camShakeZ", &CamShake::camShakeZ)
        .Field("multiplier", &CamShake::multiplier)
        .Field("randomize", &CamShake::randomize)
        .Field("time", &CamShake::time)
        .Op("Shake", &CamShake::Shake);
  }
};
