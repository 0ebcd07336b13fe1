/*
 * Fills the first wave with spawned enemies in Awake, laying them out on a grid relative to this
 * object. Incomplete settings log an error and spawn nothing.
 */
#include "app/lib/bot/ArenaSetup.h"

#include <string>

#include "app/lib/bot/arena_settings.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

KL_REGISTER(ArenaSetup);

void ArenaSetup::Awake() {
  if (!waves || enemyTypes.empty() || lanes < 1) {
    kl::Log::Error("ArenaSetup: needs a wave controller, enemy types and at least one lane");
    return;
  }
  // Guarantees that front() below has an element.
  if (waves->EnemyWaves.empty()) waves->EnemyWaves.emplace_back();
  EnemyWave& wave = waves->EnemyWaves.front();
  const int count = kl::bot::ArenaEnemyCount().value_or(enemies);
  for (int i = 0; i < count; ++i) {
    // With the defaults, i = 7 gives row 1, lane 2: offset x = -4.9, z = 0, the middle lane.
    const int row = i / lanes, lane = i % lanes;
    kl::Vector3 at =
        transform().Position() +
        kl::Vector3{-(firstRow + row * rowSpacing), 0, (lane - (lanes - 1) / 2.0f) * laneSpacing};
    kl::GameObject* enemy = kl::Instantiate(enemyTypes[i % enemyTypes.size()], at);
    if (!enemy) continue;
    enemy->SetName(enemy->Name() + " " + std::to_string(i));
    wave.EnemyList.emplace_back(enemy);
  }
  kl::Log::Info("ArenaSetup: " + std::to_string(wave.EnemyList.size()) + " enemies");
}
