#pragma once
// Curves: keyframes of a value over time, evaluated with cubic Hermite interpolation.
// In files: [[time, value], [time, value, inTangent, outTangent], ...]; keys without tangents
// get smooth ones from their neighbours.
#include <vector>

#include "platform/reflect.h"

namespace kl {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

struct AnimationCurve {
  std::vector<Keyframe> keys;

  // The value at `time`; before the first key the first value, after the last the last value,
  // 0 for a curve with no keys.
  float Evaluate(float time) const;
  // Fills in smooth tangents (the slope between neighbours) for every key.
  void SmoothTangents();

  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
};

}  // namespace kl
