/*
 * Samples a clip's pose and root offset at a given time. ClipPlay maps the running state time onto
 * the clip, holding the end or wrapping round, and adds up root movement over loops.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace kl::engine {

ArticulatedPose AnimationClip::PoseAt(float clipTime) const {
  if (poseKeys.empty()) return {};
  if (clipTime <= poseKeys.front().time) return poseKeys.front().pose;
  // Relies on keys in ascending time. Between keys at 1 and 3, time 1.5 blends by 0.25.
  for (size_t i = 0; i + 1 < poseKeys.size(); ++i) {
    const PoseKey& a = poseKeys[i];
    const PoseKey& b = poseKeys[i + 1];
    if (clipTime > b.time) continue;
    float span = b.time - a.time;
    return span > 0 ? ArticulatedPose::Lerp(a.pose, b.pose, (clipTime - a.time) / span) : b.pose;
  }
  return poseKeys.back().pose;
}

Vector3 AnimationClip::RootOffsetAt(float clipTime) const {
  return {rootX.Evaluate(clipTime), rootY.Evaluate(clipTime), rootZ.Evaluate(clipTime)};
}

float ClipPlay::ClipTime(double stateTime) const {
  double length = clip->length;
  if (!loop) return static_cast<float>(std::min(stateTime, length));
  return static_cast<float>(std::fmod(stateTime, length));
}

Vector3 ClipPlay::RootOffset(double stateTime) const {
  if (!loop) return clip->RootOffsetAt(ClipTime(stateTime));
  double loops = std::floor(stateTime / clip->length);
  // Whole loops add their full travel, or the root would jump back at each wrap: length 2 at state
  // time 5 gives two loops plus the offset at 1.
  Vector3 perLoop = clip->RootOffsetAt(clip->length) - clip->RootOffsetAt(0);
  return perLoop * static_cast<float>(loops) + clip->RootOffsetAt(ClipTime(stateTime));
}

}  // namespace kl::engine
