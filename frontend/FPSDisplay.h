#pragma once
// A frame-time counter at the top left of the screen: milliseconds per frame and frames per
// second, smoothed over recent frames.
#include <string>

#include "platform/component.h"

class FPSDisplay : public kl::Component {
  KL_TYPE(FPSDisplay)

  static constexpr float kSmoothing = 0.1f;  ///< share of the newest frame in the average

  void Update() override;
  void OnGUI() override;
  // The label's text for a smoothed frame time of `seconds`: "16.7 ms (60 fps)".
  static std::string Caption(float seconds);

 private:
  float deltaTime_ = 0;  ///< smoothed unscaled frame time, s
};
