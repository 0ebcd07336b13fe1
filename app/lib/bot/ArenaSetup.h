#pragma once
// The benchmark arena's set-up: when the scene loads it creates the arena's enemies (the
// --enemies count, 0 for an empty arena, else `enemies`) in rows ahead of the hero and makes them
// the one wave of the scene's wave controller.
#include <memory>
#include <vector>

#include "level/EnemyWaveSystem.h"
#include "platform/asset.h"
#include "platform/component.h"

class ArenaSetup : public kl::Component {
  KL_TYPE(ArenaSetup)

  kl::Ref<EnemyWaveSystem> waves;                       ///< gets the enemies as its first wave
  std::vector<std::shared_ptr<kl::Prefab>> enemyTypes;  ///< cycled through, one enemy each
  int enemies = 20;                                     ///< count when the command line gives none
  float firstRow = 4;        ///< distance of the nearest row from the hero (units, along -x)
  float rowSpacing = 0.9f;   ///< distance between rows (units)
  int lanes = 5;             ///< enemies a row, spread over the street's depth
  float laneSpacing = 1.0f;  ///< distance between lanes (units)

  void Awake() override;

  static void Describe(kl::TypeBuilder<ArenaSetup>& t) {
    t.Field("waves", &ArenaSetup::waves)
        .Field("enemyTypes", &ArenaSetup::enemyTypes)
        .Field("enemies", &ArenaSetup::enemies)
        .Field("firstRow", &ArenaSetup::firstRow)
        .Field("rowSpacing", &ArenaSetup::rowSpacing)
        .Field("lanes", &ArenaSetup::lanes)
        .Field("laneSpacing", &ArenaSetup::laneSpacing);
  }
};
