#pragma once
// The process-wide registry of the enemies that have started: it hands out the attack slots
// (only a few enemies engage the hero at once, the rest keep medium distance) and freezes every
// enemy when the hero dies. Main thread only.
//
// The one header of level/ that player/ includes (the hero's combat looks for a downed enemy
// among the registered ones and tells the registry when the hero dies). Everything else player/
// needs of an enemy goes through core/ (IAnimatedUnit, IDamagable); keep it that way.
#include <vector>

#include "level/ENEMYTACTIC.h"
#include "platform/game_object.h"
#include "platform/statics.h"

class EnemyManager {
 public:
  // Every enemy that has started in this run and not died, in registration order.
  static inline kl::Static<std::vector<kl::Ref<kl::GameObject>>> enemyList;
  // The members of enemyList that exist and are active, as getActiveEnemies last built it.
  static inline kl::Static<std::vector<kl::Ref<kl::GameObject>>> activeEnemies;
  // Kept for the scene data's sake; nothing fills it.
  static inline kl::Static<std::vector<kl::Ref<kl::GameObject>>> enemiesAttackingPlayer;

  // Adds an enemy that has started to enemyList. An engaging one keeps medium distance instead
  // when every attack slot is taken, until the slots are next handed out.
  static void Register(kl::GameObject* enemy);
  // Rebuilds activeEnemies from enemyList.
  static void getActiveEnemies();
  // MaxAttackers of the scene's wave controller; 3 when the scene has none.
  static int MaxEnemyAttacking();
  // The first MaxEnemyAttacking() active enemies engage, the others keep medium distance.
  static void SetEnemyTactics();
  // Takes a dead enemy out of the registry and hands its attack slot on.
  static void RemoveEnemyFromList(kl::GameObject* enemy);
  // `enemy` engages; when that makes more than MaxEnemyAttacking() engage, the first other
  // engaging entry of activeEnemies (not rebuilt) keeps medium distance.
  static void setAgressive(kl::GameObject* enemy);
  // Every active enemy gets `tactic`.
  static void ForceEnemyTactic(ENEMYTACTIC tactic);
  // Every active enemy stops taking decisions.
  static void DisableAllEnemyAIs();
  // The hero died: every active enemy stops, and the registry is emptied.
  static void PlayerHasDied();
};
