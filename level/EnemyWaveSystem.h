#pragma once
// The level's wave controller: releases the enemies wave by wave as the hero advances through
// the arenas, counts deaths, opens the gate to the next arena when a wave is cleared, and plays
// the level-complete sequence (reward, unlock, next scene) after the last wave.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"

namespace kl {
class BoxCollider;
}  // namespace kl

// One wave: its arena box and its enemies (entries are removed as enemies die).
struct EnemyWave {
  KL_TYPE(EnemyWave)

  std::string WaveName = "Wave";                   ///< label for the level designer
  kl::Ref<kl::BoxCollider> AreaCollider;           ///< the wave's arena box
  std::vector<kl::Ref<kl::GameObject>> EnemyList;  ///< the wave's enemies

  bool waveComplete() const { return EnemyList.empty(); }
  // Removes `enemy` if it is in this wave.
  void RemoveEnemyFromWave(kl::GameObject* enemy);

  static void Describe(kl::TypeBuilder<EnemyWave>& t);
};

class EnemyWaveSystem : public kl::Component {
  KL_TYPE(EnemyWaveSystem)

  int MaxAttackers = 3;               ///< how many enemies may engage the hero at once
  std::vector<EnemyWave> EnemyWaves;  ///< the waves, in order
  int currentWave = 0;                ///< the wave being fought; the wave count once all are done
  bool activateSlowMotionOnLastHit = false;  ///< slow motion when the last enemy dies
  float effectDuration = 1.5f;               ///< seconds of that slow motion (real time)
  bool loadNewLevel = false;                 ///< on completion load levelName instead of the reward
  std::string levelName;                     ///< scene to load when loadNewLevel is set

  // The controller that ran last.
  static inline kl::Static<kl::Ref<EnemyWaveSystem>> Instance;

  // Drops destroyed entries from every wave and deactivates the others.
  void DisableAllEnemies();
  // Turns the cleared wave's box into a gate and makes the current wave's box the arena.
  void UpdateAreaColliders();
  void StartNewWave();
  // Counts the death of `enemy` (the enemy-destroyed event).
  void onUnitDestroy(kl::GameObject* enemy);
  bool allWavesCompleted() const;
  // Starts the level-complete routine, once: deaths counted after it started change nothing.
  void LevelComplete();
  void SetEnemyTactics();
  void ShowInterstitalAd();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  static void Describe(kl::TypeBuilder<EnemyWaveSystem>& t);

 private:
  kl::Routine LevelCompleteRoutine();

  bool completing_ = false;  // the level-complete routine has started
};

// Added at run time to a cleared wave's arena box: the hero entering it starts the next wave.
class AreaColliderTrigger : public kl::Component {
  KL_TYPE(AreaColliderTrigger)

  kl::Ref<::EnemyWaveSystem> EnemyWaveSystem;  ///< the wave controller to notify

  void OnTriggerEnter(kl::Collider& other) override;

  static void Describe(kl::TypeBuilder<AreaColliderTrigger>& t) {
    t.Field("EnemyWaveSystem", &AreaColliderTrigger::EnemyWaveSystem);
  }
};
