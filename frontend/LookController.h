#pragma once
// A debugging aid: each frame turns its object to face the second of the objects tagged
// "Enemy"; does nothing while fewer than two exist.
#include "platform/component.h"

class LookController : public kl::Component {
  KL_TYPE(LookController)

  void Update() override;
};
