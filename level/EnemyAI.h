#pragma once
// An enemy's decisions, each frame: notice the hero, measure the distance band, walk to the
// distance its tactic asks for, attack when in reach and the attack timer allows, or stand.
#include <vector>

#include "level/EnemyActions.h"

class EnemyAI : public EnemyActions {
  KL_TYPE_DERIVED(EnemyAI, EnemyActions)

  bool enableAI = true;  ///< the decision loop runs; cleared on death and when the hero dies
  std::vector<UNITSTATE> ActiveAIStates{UNITSTATE::IDLE, UNITSTATE::WALK};  ///< deciding states

  void SetEnemyTactic(ENEMYTACTIC tactic) { enemyTactic = tactic; }
  // Spreads the wave's enemies over lanes in depth.
  void SetZSpread();
  RANGE GetDistanceToTarget();
  void AI();
  // Health reached 0 (the message "Death").
  void Death();

  void Start() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<EnemyAI>& t);
};
