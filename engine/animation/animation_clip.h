#pragma once
// An animation clip: its length, whether it loops, the root offset it produces, the events it
// fires and the articulated pose over time; and how a state plays it (clip time, root offset and
// events over a stretch of the state's time, across loops).
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/curve.h"
#include "platform/reflect.h"

namespace kl::engine {

struct ClipEvent {
  float time = 0;  // seconds into the clip
  std::string op;  // the operation called on the Animator's object
  Arg arg;         // nothing, a text, a float or an int
};

struct PoseKey {
  float time = 0;
  ArticulatedPose pose;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds, > 0
  bool loop = false;
  // The model's local offset the clip produces, per axis over clip time (empty: none).
  AnimationCurve rootX, rootY, rootZ;
  std::vector<ClipEvent> events;  // sorted by time (ties in file order)
  std::vector<PoseKey> poseKeys;  // sorted by time

  // The pose at `clipTime` (linear between keys, held before the first and after the last);
  // the rest pose without keys.
  ArticulatedPose PoseAt(float clipTime) const;
  Vector3 RootOffsetAt(float clipTime) const;
};

// A clip as a state plays it. State time counts clip seconds since the state began, without
// wrapping: a looping clip repeats, a one-shot clip holds its last moment.
struct ClipPlay {
  const AnimationClip* clip;
  bool loop;

  float ClipTime(double stateTime) const;
  // The root offset accumulated at `stateTime` (each completed loop adds its whole offset).
  Vector3 RootOffset(double stateTime) const;
  // Calls `fire` for each event that occurs at a state time in [from, to), in time order; an
  // event at time t of a looping clip occurs at t, t + length, t + 2 length ... Stops early
  // when `fire` returns false.
  template <class F>
  void ForEachEvent(double from, double to, F&& fire) const;
};

template <class F>
void ClipPlay::ForEachEvent(double from, double to, F&& fire) const {
  if (clip->events.empty() || to <= from) return;
  if (!loop) {
    for (const ClipEvent& e : clip->events) {
      if (e.time >= from && e.time < to && !fire(e)) return;
    }
    return;
  }
  double length = clip->length;
  // Loop n holds the occurrences n * length + t; an event at t = length belongs to the loop
  // before the one its occurrence starts.
  long long first = static_cast<long long>(from / length) - 1;
  long long last = static_cast<long long>(to / length);
  for (long long n = first < 0 ? 0 : first; n <= last; ++n) {
    for (const ClipEvent& e : clip->events) {
      double at = static_cast<double>(n) * length + e.time;
      if (at >= from && at < to && !fire(e)) return;
    }
  }
}

}  // namespace kl::engine
