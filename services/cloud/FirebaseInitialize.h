#pragma once
// The scene's cloud start-up that messaging waits on: takes the dependency check's outcome,
// checks again every 10 s of real time until it is available, and tells its waiters on each
// successful check. The check completes on a worker thread, where the waiters are called.
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/cloud.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/statics.h"

class FirebaseInitialize : public kl::Component {
  KL_TYPE(FirebaseInitialize)
 public:
  static constexpr float kRetryDelay = 10.0f;  ///< real seconds between checks until available

  static inline kl::Static<FirebaseInitialize*> sInstance{nullptr};
  // Raised (on the check's worker thread) after every check that reports Available.
  static inline kl::Static<kl::Event<>> OnFirebaseInitialize;

  float lastCheckTime = 0;  ///< unscaled clock after which a failed check is retried

  FirebaseInitialize();
  // The recorded instance or one found in the loaded scenes; never creates one.
  static FirebaseInitialize* inistance();
  bool isInitialized() const {
    return status_->load() == static_cast<int32_t>(kl::Cloud::DependencyStatus::Available);
  }
  // Written by the check's worker thread, read each frame.
  int32_t dependencyStatus() const { return status_->load(); }
  void Inisialize();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Describe(kl::TypeBuilder<FirebaseInitialize>& t) {
    t.Field("lastCheckTime", &FirebaseInitialize::lastCheckTime)
        .Op("Inisialize", &FirebaseInitialize::Inisialize);
  }

 private:
  // Shared with the checks under way, which may finish after this component is gone.
  std::shared_ptr<std::atomic<int32_t>> status_;
};
