#include "level/KillBox.h"

#include "level/EnemyActions.h"
#include "level/EnemyManager.h"

#include "platform/physics.h"
#include "platform/scene.h"
#include "player/ui/UIManager.h"

KL_REGISTER(KillBox);

void KillBox::OnTriggerEnter(kl::Collider& other) {
  kl::GameObject& entering = other.gameObject();
  if (RestartOnPlayerKill && entering.CompareTag("Player")) RestartLevel();
  if (RestartOnEnemyKill && entering.CompareTag("Enemy")) RestartLevel();
  // An enemy that falls in is gone for good: its wave and the attack slots count it as dead,
  // or the wave it belongs to could never be cleared.
  if (auto* enemy = entering.GetComponent<EnemyActions>(); enemy && !enemy->isDead) {
    enemy->isDead = true;
    EnemyManager::RemoveEnemyFromList(&entering);
    enemy->DestroyUnit();
  }
  kl::Destroy(&entering);
}

void KillBox::RestartLevel() {
  StartRoutine(Restart());
}

kl::Routine KillBox::Restart() {
  if (kl::FindObjectOfType<UIManager>()) co_await kl::Seconds{0.7f};
  kl::SceneManager::LoadScene(kl::SceneManager::ActiveSceneName());
}
