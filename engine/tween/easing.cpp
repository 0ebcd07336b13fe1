// The curves come from tweeny (its easing header needs <cmath> and <type_traits> first).
#include <cmath>
#include <type_traits>

#include <tweeny/easing.h>

#include "platform/tween.h"

namespace kl {

// Runs the chosen tweeny curve from 0 to 1, so the result serves as an interpolation weight. The
// Back curves leave that range on the way, so the weight belongs in an unclamped interpolation.
float EaseValue(Ease ease, float t) {
  using tweeny::easing;
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return easing::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
      return easing::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
      return easing::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
      return easing::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic:
      return easing::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
      return easing::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
      return easing::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine:
      return easing::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine:
      return easing::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine:
      return easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack:
      return easing::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
      return easing::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack:
      return easing::backInOut.run(t, 0.0f, 1.0f);
    case Ease::InOutFlash: {
      // s * s is 0 at both ends, so the curve still starts at 0 and finishes at 1. At t = 0.75 it
      // gives about 0.85 + 0.25 = 1.10, past the end value before it settles.
      float s = std::sin(kPi * t);
      return easing::sinusoidalInOut.run(t, 0.0f, 1.0f) + 0.5f * s * s;
    }
  }
  // An ease without a case above comes out linear in the clamped t.
  return t;
}

}  // namespace kl
