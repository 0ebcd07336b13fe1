#pragma once
// Push messaging: once the cloud start-up reports the platform available, logs each message and
// token the messaging client delivers, and opens a message's "link" (http and https only).
#include <atomic>
#include <string>

#include "platform/cloud.h"
#include "platform/component.h"

class FirebaseMessaging : public kl::Component {
  KL_TYPE(FirebaseMessaging)
 public:
  std::atomic<bool> inited{false};  ///< the handlers are subscribed (set on any thread)

  // Subscribes the handlers; safe from any thread (the check's worker calls it).
  void InitializeFirebase();
  // Called on the client's own thread.
  void OnMessageReceived(const kl::Cloud::PushMessage& message);
  void OnTokenReceived(const std::string& token);
  void ToggleTokenOnInit();
  void DebugLog(std::string text);

  void Start() override;
  void OnDestroy() override;

  static void Describe(kl::TypeBuilder<FirebaseMessaging>& t) {
    t.Op("ToggleTokenOnInit", &FirebaseMessaging::ToggleTokenOnInit)
        .Op("DebugLog", &FirebaseMessaging::DebugLog);
  }
};
