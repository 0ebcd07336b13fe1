#pragma once
// A debugging aid: turns its object to face the second enemy that existed when it started, and
// logs how many enemies it found. Does nothing while fewer than two of them are left.
#include <vector>

#include "platform/component.h"

class DirectionController : public kl::Component {
  KL_TYPE(DirectionController)

  void Start() override;
  void Update() override;

 private:
  std::vector<kl::Ref<kl::GameObject>> enemies_;  ///< tagged "Enemy" at the first run
};
