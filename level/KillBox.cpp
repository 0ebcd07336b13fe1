#include "level/KillBox.h"

#include "platform/physics.h"
#include "platform/scene.h"
#include "player/ui/UIManager.h"

KL_REGISTER(KillBox);

void KillBox::OnTriggerEnter(kl::Collider& other) {
  kl::GameObject& entering = other.gameObject();
  if (RestartOnPlayerKill && entering.CompareTag("Player")) RestartLevel();
  if (RestartOnEnemyKill && entering.CompareTag("Enemy")) RestartLevel();
  kl::Destroy(&entering);
}

void KillBox::RestartLevel() {
  StartRoutine(Restart());
}

kl::Routine KillBox::Restart() {
  if (kl::FindObjectOfType<UIManager>()) co_await kl::Seconds{0.7f};
  kl::SceneManager::LoadScene(kl::SceneManager::ActiveSceneName());
}
