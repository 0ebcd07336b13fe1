/*
 * Creates one hero in Awake: the prefab held in GlobalPlayerData wins, then the default; with
 * neither, it logs a line and creates nothing.
 */
#include "level/PlayerSpawnPoint.h"

#include "core/GlobalPlayerData.h"
#include "platform/log.h"
#include "platform/scene.h"

KL_REGISTER(PlayerSpawnPoint);

void PlayerSpawnPoint::Awake() {
  if (*GlobalPlayerData::Player1Prefab) {
    loadPlayer(*GlobalPlayerData::Player1Prefab);
  } else if (defaultPlayerPrefab) {
    loadPlayer(defaultPlayerPrefab);
  } else {
    kl::Log::Info("Please assign a default player prefab in the  playerSpawnPoint");
  }
}

void PlayerSpawnPoint::loadPlayer(const std::shared_ptr<kl::Prefab>& prefab) {
  kl::GameObject* player = kl::Instantiate(prefab, nullptr);
  // Only the position is taken from this point.
  if (player) player->transform().SetPosition(transform().Position());
}
