#include "services/pref/UseOfPrefListner.h"

#include "platform/scene.h"
#include "services/pref/PrefListner.h"

namespace Halvane {

KL_REGISTER(UseOfPrefListner);

void UseOfPrefListner::Awake() {
  kl::DontDestroyOnLoad(&gameObject());
  PrefListner::StartListening();
  reportedScene_ = kl::SceneManager::ActiveSceneBuildIndex();
  PrefListner::SetHandler();
  Invoke("SetWaitTimer", 1.0f);
  Invoke("SetHandler", 2.0f);
  Invoke("SetHandler", 3.0f);
}

void UseOfPrefListner::Update() {
  // The engine has no scene-loaded event: a change of the active scene is seen here instead.
  const int active = kl::SceneManager::ActiveSceneBuildIndex();
  if (active == reportedScene_) return;
  reportedScene_ = active;
  PrefListner::OnLevelFinishedLoading();
}

void UseOfPrefListner::SetWaitTimer() {
  PrefListner::UpdateWaitTime(2600);
  SetHandler();
}

void UseOfPrefListner::SetHandler() {
  PrefListner::SetHandler();
}

}  // namespace Halvane
