/*
 * Evaluates a curve as cubic Hermite pieces between neighbouring keys, holding the end values
 * outside their range. Keys must be in time order, as the search takes the first segment that
 * reaches the time.
 */
#include "platform/curve.h"

namespace kl {

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    if (time > b.time) continue;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    // Tangents are slopes per unit of time, while t runs 0 to 1, so each is scaled by the
    // segment's length.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
  }
  return keys.back().value;
}

void AnimationCurve::SmoothTangents() {
  for (size_t i = 0; i < keys.size(); ++i) {
    float slope = 0;
    if (keys.size() > 1) {
      // An end key stands in for its missing neighbour. For keys (0,0), (1,2), (4,4) the middle
      // slope is 4 / 4 = 1.
      const Keyframe& prev = keys[i == 0 ? 0 : i - 1];
      const Keyframe& next = keys[i + 1 < keys.size() ? i + 1 : i];
      float dt = next.time - prev.time;
      slope = dt > 0 ? (next.value - prev.value) / dt : 0;
    }
    keys[i].inTangent = keys[i].outTangent = slope;
  }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return {{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

}  // namespace kl
