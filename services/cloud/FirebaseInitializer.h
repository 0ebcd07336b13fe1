#pragma once
// The cloud start-up that remote configuration waits on: runs the dependency check once and
// declares the platform ready when it has finished, whatever its outcome, then tells its waiters
// once. Created on demand; main thread.
#include <cstdint>

#include "platform/cloud.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/statics.h"
#include "services/quality/MemoryState.h"

class FirebaseInitializer : public kl::Component {
  KL_TYPE(FirebaseInitializer)
 public:
  static inline kl::Static<FirebaseInitializer*> sInstance{nullptr};
  // Raised once, when the start-up has finished; cleared after it fires.
  static inline kl::Static<kl::Event<>> OnFirebaseInitialize;

  int32_t dependencyStatus = static_cast<int32_t>(kl::Cloud::DependencyStatus::UnavailableOther);
  Halvane::Quality::MemoryState memoryState = Halvane::Quality::MemoryState::OK;
  float lastCheckTime = 0;  ///< unscaled clock at set-up + 10 s
  bool isAwakeDone = false;

  // The recorded instance, one found in the loaded scenes (returned unchanged), or a new
  // persistent object "FirebaseInitializer" whose set-up has run.
  static FirebaseInitializer* Instance();
  bool isInitialized() const {
    return dependencyStatus == static_cast<int32_t>(kl::Cloud::DependencyStatus::Available);
  }

  void Awake() override { SetUp(); }
  void Start() override;
  void OnDestroy() override;

  static void Describe(kl::TypeBuilder<FirebaseInitializer>& t) {
    t.Field("dependencyStatus", &FirebaseInitializer::dependencyStatus)
        .Field("memoryState", &FirebaseInitializer::memoryState);
  }

 private:
  void SetUp();
  kl::Routine Initialize();
};
