/*
 * Runs the cloud dependency check from Start, and again from Update for as long as the stored
 * status is not Available. The check's callback writes its outcome into a shared atomic, which is
 * what the frame loop reads, and raises the event on success. The latest component to wake or
 * start is the recorded instance, until it is destroyed.
 */
#include "services/cloud/FirebaseInitialize.h"

#include <string>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

KL_REGISTER(FirebaseInitialize);

FirebaseInitialize::FirebaseInitialize()
    : status_(std::make_shared<std::atomic<int32_t>>(
          static_cast<int32_t>(kl::Cloud::DependencyStatus::UnavailableOther))) {}

FirebaseInitialize* FirebaseInitialize::inistance() {
  if (FirebaseInitialize* f = *sInstance) return f;
  return kl::FindObjectOfType<FirebaseInitialize>(true);
}

void FirebaseInitialize::Awake() {
  sInstance = this;
  lastCheckTime = kl::Time::RealTimeSinceStart() + kRetryDelay;
  kl::DontDestroyOnLoad(&gameObject());
}

void FirebaseInitialize::Start() {
  sInstance = this;
  Inisialize();
}

void FirebaseInitialize::OnDestroy() {
  if (*sInstance == this) sInstance = nullptr;
}

void FirebaseInitialize::Update() {
  const float now = kl::Time::RealTimeSinceStart();
  if (!isInitialized() && now > lastCheckTime) {
    // Set before the check answers, so a slow check is not started again each frame: an attempt at
    // 20 s allows the next one after 30 s.
    lastCheckTime = now + kRetryDelay;
    Inisialize();
  }
}

void FirebaseInitialize::Inisialize() {
  kl::Cloud::DependencyChecker* checker = kl::Cloud::Installed().dependencies;
  if (!checker) {
    kl::Log::Error("FirebaseInitialize: no cloud client to check");
    return;
  }
  checker->CheckAndFixDependencies([status = status_](kl::Cloud::DependencyStatus result) {
    // Stored before the event is raised, so a waiter that asks isInitialized() from its callback
    // already gets true.
    status->store(static_cast<int32_t>(result));
    if (result != kl::Cloud::DependencyStatus::Available) {
      kl::Log::Error("Could not resolve all Firebase dependencies: " +
                     std::string(kl::Cloud::DependencyStatusName(result)));
    } else {
      OnFirebaseInitialize->Raise();
    }
  });
}
