#pragma once
// The app-open ad manager: one per process, created on first use and never destroyed. Until the
// ad system exists, a request to show writes an info log line and is recorded in `requests`,
// so the start-up flow that asks for the ad can be followed and tested.
#include <memory>
#include <string>
#include <vector>

#include "platform/statics.h"

class AppopenManager {
 public:
  // The manager; creates it on first use. Main thread.
  static AppopenManager& Instance();

  // The requests made so far, by operation name, in order.
  std::vector<std::string> requests;

  // Shows the loaded app-open ad, if it can be shown.
  void ShowAdIfAvailable();

 private:
  static inline kl::Static<std::unique_ptr<AppopenManager>> instance;
};
