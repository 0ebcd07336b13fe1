#pragma once
// Counts the application's launches in the progress store ("appLaunchCount").
#include "platform/component.h"

class UseOfRemoteConfig : public kl::Component {
  KL_TYPE(UseOfRemoteConfig)
 public:
  int appLaunchCount = 0;  ///< launches including this one

  void Start() override;
  void showRateUs() {}

  static void Describe(kl::TypeBuilder<UseOfRemoteConfig>& t) {
    t.Field("appLaunchCount", &UseOfRemoteConfig::appLaunchCount)
        .Op("showRateUs", &UseOfRemoteConfig::showRateUs);
  }
};
