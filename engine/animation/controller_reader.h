#pragma once
// Reading animator controller files (assets/animators/NAME.json, asset kind "animators"):
//
// {
//   "clipLibraries": ["Fighter"],        // assets/animators/clips/Fighter.json
//   "poses": {...}, "clips": {...},      // clips of this controller (see clip_reader.h)
//   "parameters": [{"name": "isGrounded", "type": "bool", "default": true},
//                  {"name": "MovementSpeed", "type": "float"}, {"name": "Punch1", "type":
//                  "trigger"}],
//   "defaultState": "Idle",
//   "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "loop": true,
//               "behaviours": [{"type": "SomeBehaviour", "someField": true}]}],
//   "transitions": [
//     {"from": "Any State", "to": "Punch1", "conditions": [{"param": "Punch1"}],
//      "canTransitionToSelf": true, "duration": 0.05},
//     {"from": "Idle", "to": "Walk", "conditions": [{"param": "MovementSpeed", "greater": 0.5}]},
//     {"from": "Walk", "to": "Idle", "conditions": [{"param": "MovementSpeed", "less": 0.5}]},
//     {"from": "Jump", "to": "Land", "conditions": [{"param": "JumpInProgress", "equals": false}]},
//     {"from": "Punch1", "to": "Idle", "exitTime": 1.0}]
// }
// A state's clip is looked up among the controller's own clips, then in its libraries in order;
// its "loop" defaults to the clip's. A transition holds when every condition holds and, with an
// "exitTime" (in clip lengths), once the state's time has passed it; a transition without
// conditions needs an exit time. "duration" cross-fades the pose over that many seconds.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animation/controller_data.h"

namespace kl::engine {

// Builds a controller from its parsed file; nullptr with `error` = "file: place: reason".
std::shared_ptr<ControllerData> ReadController(const nlohmann::json& root, const std::string& file,
                                               std::string& error);
// Reads and builds a controller file, named after the file; nullptr after one error log line.
std::shared_ptr<AnimatorController> LoadControllerFile(const std::string& path);

}  // namespace kl::engine
