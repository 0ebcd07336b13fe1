/*
 * Shares a limited number of attack slots among the registered enemies by setting each one's
 * tactic. The list of registered enemies is the source, and the list of active ones is a snapshot
 * that most operations rebuild before walking it. Slots go out in registration order, and are
 * dealt again when an enemy is removed. Entries whose object is gone or has no EnemyAI are skipped
 * when tactics are set or counted.
 */
#include "level/EnemyManager.h"

#include <algorithm>

#include "level/EnemyAI.h"
#include "level/EnemyWaveSystem.h"
#include "platform/scene.h"

namespace {

EnemyAI* AIOf(const kl::Ref<kl::GameObject>& enemy) {
  kl::GameObject* g = enemy.Get();
  return g ? g->GetComponent<EnemyAI>() : nullptr;
}

void SetTactic(const kl::Ref<kl::GameObject>& enemy, ENEMYTACTIC tactic) {
  if (EnemyAI* ai = AIOf(enemy)) ai->SetEnemyTactic(tactic);
}

bool Engaging(const kl::Ref<kl::GameObject>& enemy) {
  const EnemyAI* ai = AIOf(enemy);
  return ai && !ai->isDead && enemy->ActiveInHierarchy() && ai->enemyTactic == ENEMYTACTIC::ENGAGE;
}

// Registered enemies, active and alive, that engage the hero now.
int EngagingCount() {
  return static_cast<int>(
      std::count_if(EnemyManager::enemyList->begin(), EnemyManager::enemyList->end(), Engaging));
}

}  // namespace

void EnemyManager::Register(kl::GameObject* enemy) {
  // Counted before the newcomer is added, as it may already be engaging and would take up a slot
  // itself: with 3 slots and 2 engaging, it keeps its tactic.
  const bool slotFree = EngagingCount() < MaxEnemyAttacking();
  enemyList->push_back(enemy);
  if (!slotFree && Engaging(enemy)) SetTactic(enemy, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
}

void EnemyManager::getActiveEnemies() {
  activeEnemies->clear();
  for (const auto& enemy : *enemyList) {
    if (enemy && enemy->ActiveInHierarchy()) activeEnemies->push_back(enemy);
  }
}

int EnemyManager::MaxEnemyAttacking() {
  if (auto* waves = kl::FindObjectOfType<EnemyWaveSystem>()) return waves->MaxAttackers;
  return 3;
}

void EnemyManager::SetEnemyTactics() {
  getActiveEnemies();
  int slots = MaxEnemyAttacking();
  int i = 0;
  for (const auto& enemy : *activeEnemies) {
    SetTactic(enemy, i < slots ? ENEMYTACTIC::ENGAGE : ENEMYTACTIC::KEEPMEDIUMDISTANCE);
    ++i;
  }
}

void EnemyManager::RemoveEnemyFromList(kl::GameObject* enemy) {
  std::erase_if(*enemyList, [enemy](const kl::Ref<kl::GameObject>& e) { return e.Get() == enemy; });
  SetEnemyTactics();
}

void EnemyManager::setAgressive(kl::GameObject* enemy) {
  if (EnemyAI* ai = enemy ? enemy->GetComponent<EnemyAI>() : nullptr) {
    ai->SetEnemyTactic(ENEMYTACTIC::ENGAGE);
  }
  // The enemy just made aggressive is already in this count, so exactly filling the slots
  // displaces nobody.
  if (EngagingCount() <= MaxEnemyAttacking()) return;
  for (const auto& other : *activeEnemies) {
    if (other && other.Get() != enemy && Engaging(other)) {
      SetTactic(other, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
      break;
    }
  }
}

void EnemyManager::ForceEnemyTactic(ENEMYTACTIC tactic) {
  getActiveEnemies();
  for (const auto& enemy : *activeEnemies)
    SetTactic(enemy, tactic);
}

void EnemyManager::DisableAllEnemyAIs() {
  getActiveEnemies();
  for (const auto& enemy : *activeEnemies) {
    if (EnemyAI* ai = AIOf(enemy)) ai->enableAI = false;
  }
}

void EnemyManager::PlayerHasDied() {
  // Must come before the clear, because the active enemies are found through enemyList.
  DisableAllEnemyAIs();
  enemyList->clear();
}
