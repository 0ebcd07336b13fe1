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

}  // namespace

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
  for (const auto& other : *activeEnemies) {
    if (other && other.Get() != enemy) {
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
  DisableAllEnemyAIs();
  enemyList->clear();
}
