#pragma once
// Reading clips and named poses from the animation files.
//
// The clip part of a file (a clip library under assets/animators/clips/, or a controller):
//   "poses": {"Guard": {"from": "Stance", "upperArmR": [40, 0, 10], ...}, ...}
//   "clips": {"Jab": {
//       "length": 0.4, "loop": false,
//       "rootMotion": {"x": [[0, 0], [0.4, 0.2]], "y": curve, "z": curve},
//       "events": [{"time": 0.15, "op": "Check4Hit"}, {"time": 0, "op": "PlaySFX", "arg":
//       "Whoosh"}], "pose": [{"time": 0, "from": "Guard"}, {"time": 0.15, "from": "Guard",
//       "lowerArmR": [90, 0, 0]}]
//   }, ...}
// A pose (named, or a key of a clip's pose track) starts from the named pose "from" of the same
// file (the rest pose without it) and sets the joints it names (fields of ArticulatedPose). Keys
// at the same time make a cut: the track jumps from the first to the second. An event's "arg"
// is a text, a whole number (int) or a number with a fraction (float).
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/json_reader.h"

namespace kl::engine {

using ClipMap = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

// Reads the "poses" and "clips" members of `root` (both optional) into `clips`.
bool ReadClipSection(const nlohmann::json& root, JsonReader& reader, ClipMap& clips);

}  // namespace kl::engine
