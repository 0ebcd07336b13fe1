#pragma once
// Places the chosen hero (or the default one) at this point when the level starts.
#include <memory>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/statics.h"

class PlayerSpawnPoint : public kl::Component {
  KL_TYPE(PlayerSpawnPoint)

  std::shared_ptr<kl::Prefab> defaultPlayerPrefab;  ///< used when no hero was chosen
  static inline kl::Static<kl::Ref<PlayerSpawnPoint>> Instance;

  void Awake() override;
  void Start() override { Instance = this; }
  // Creates an instance of `prefab` at this point (rotation as the template has it).
  void loadPlayer(const std::shared_ptr<kl::Prefab>& prefab);

  static void Describe(kl::TypeBuilder<PlayerSpawnPoint>& t) {
    t.Field("defaultPlayerPrefab", &PlayerSpawnPoint::defaultPlayerPrefab);
  }
};
