#pragma once
// A clip library: named clips (and the poses they start from) shared by several controllers,
// in assets/animators/clips/NAME.json ({"poses": {...}, "clips": {...}}, see clip_reader.h).
#include "engine/animation/clip_reader.h"
#include "platform/asset.h"

namespace kl::engine {

class ClipLibrary final : public Asset {
 public:
  static constexpr const char* kAssetFolder = "animators/clips";
  ClipMap clips;
};

}  // namespace kl::engine
