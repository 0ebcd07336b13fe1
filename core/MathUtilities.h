#pragma once
// Easing between two values by a parameter in 0..1 (clamped).
#include <cmath>

#include "platform/math.h"

struct MathUtilities {
  // Ease out.
  static float Sinerp(float start, float end, float value) {
    return kl::LerpUnclamped(start, end, kl::Clamp01(std::sin(value * kl::kPi * 0.5f)));
  }
  // Ease in.
  static float Coserp(float start, float end, float value) {
    return kl::LerpUnclamped(start, end, kl::Clamp01(1.0f - std::cos(value * kl::kPi * 0.5f)));
  }
  // Ease in and out.
  static float CoSinLerp(float start, float end, float value) {
    return kl::LerpUnclamped(start, end, kl::Clamp01(value * value * (3.0f - 2.0f * value)));
  }
};
