#pragma once
// The state dump of `dump FILE`: the clock, the active scene, every object with its components'
// fields, the stored keys, the log and the sections other facilities register.
#include <nlohmann/json.hpp>

namespace kl::script {

// {"clock": {...}, "scene": {"name", "buildIndex"}, "objects": [...], "prefs": {key: value},
//  "log": [{"level", "text"}], and one member per registered dump section}. Objects carry
// "name", "tag", "layer", "active" (own flag), "activeInHierarchy", "kept" (across scene loads),
// "position", "components" ([{"type", "enabled", "fields"}]) and "children".
nlohmann::json DumpState();

}  // namespace kl::script
