#pragma once
// The process-wide record of the chosen hero: written by the selection screens, read when a
// level scene spawns the hero and shows its portrait. Survives scene loads, not restarts.
#include <memory>

#include "platform/asset.h"
#include "platform/picture.h"
#include "platform/statics.h"

struct GlobalPlayerData {
  // Object template of the chosen hero; empty until a hero was chosen in this process.
  static inline kl::Static<std::shared_ptr<kl::Prefab>> Player1Prefab;
  // Portrait of the chosen hero for the in-level portrait.
  static inline kl::Static<std::shared_ptr<kl::Sprite>> PlayerHUDPortrait;
};
