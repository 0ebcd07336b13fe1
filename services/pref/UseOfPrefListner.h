#pragma once
// Drives the watchdog bridge at start-up: reports the scene, sets the handler at 0, 1, 2 and 3 s
// of game time and the wait time (2600 ms) at 1 s; reports each scene that becomes active.
#include <string>

#include "platform/component.h"

namespace Halvane {

class UseOfPrefListner : public kl::Component {
  KL_TYPE(UseOfPrefListner)
 public:
  void Awake() override;
  void Update() override;
  void SetWaitTimer();
  void SetHandler();

  static void Describe(kl::TypeBuilder<UseOfPrefListner>& t) {
    t.Op("SetWaitTimer", &UseOfPrefListner::SetWaitTimer)
        .Op("SetHandler", &UseOfPrefListner::SetHandler);
  }

 private:
  int reportedScene_ = -1;  ///< build index of the scene last reported
};

}  // namespace Halvane
