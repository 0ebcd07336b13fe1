/*
 * Starts one dependency check and waits in a routine for its completion flag, then sets the status
 * and calls the waiters. Set-up is reached both from Awake and from on-demand creation, so it is
 * written to take effect once per component. The worker thread touches nothing but the flag; the
 * status and the event are handled in the routine.
 */
#include "services/cloud/FirebaseInitializer.h"

#include <atomic>
#include <memory>

#include "platform/scene.h"
#include "platform/time.h"

KL_REGISTER(FirebaseInitializer);

FirebaseInitializer* FirebaseInitializer::Instance() {
  if (FirebaseInitializer* f = *sInstance) return f;
  if (auto* found = kl::FindObjectOfType<FirebaseInitializer>(true)) return found;
  auto* g = kl::GameObject::Create("FirebaseInitializer");
  auto* f = g->AddComponent<FirebaseInitializer>();
  // isAwakeDone makes this call harmless if Awake has already run the set-up.
  f->SetUp();
  return f;
}

void FirebaseInitializer::SetUp() {
  FirebaseInitializer* recorded = *sInstance;
  // A second component gives way to the recorded one by destroying its own whole object, before it
  // changes any shared state.
  if (recorded && recorded != this) {
    kl::Destroy(&gameObject());
    return;
  }
  if (isAwakeDone) return;
  sInstance = this;
  isAwakeDone = true;
  lastCheckTime = kl::Time::RealTimeSinceStart() + 10.0f;
  kl::DontDestroyOnLoad(&gameObject());
}

void FirebaseInitializer::OnDestroy() {
  if (*sInstance == this) sInstance = nullptr;
}

void FirebaseInitializer::Start() {
  // In the Critical memory state no check is started, so the status keeps its initial value and
  // the waiters are not called.
  if (memoryState != Halvane::Quality::MemoryState::Critical) StartRoutine(Initialize());
}

kl::Routine FirebaseInitializer::Initialize() {
  // The check completes on a worker thread; this routine only watches the flag.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  if (kl::Cloud::DependencyChecker* checker = kl::Cloud::Installed().dependencies) {
    checker->CheckAndFixDependencies(
        [finished](kl::Cloud::DependencyStatus) { finished->store(true); });
  }
  // The routine's frame keeps `finished` alive for as long as the wait can be checked.
  std::atomic<bool>* flag = finished.get();
  co_await kl::Until{[flag] { return flag->load(); }};
  dependencyStatus = static_cast<int32_t>(kl::Cloud::DependencyStatus::Available);
  if (OnFirebaseInitialize->HasListeners()) {
    OnFirebaseInitialize->Raise();
    OnFirebaseInitialize->Clear();
  }
}
