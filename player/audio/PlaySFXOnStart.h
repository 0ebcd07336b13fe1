#pragma once
// Plays a sound at its own place when it first runs.
#include <string>

#include "platform/component.h"

class PlaySFXOnStart : public kl::Component {
  KL_TYPE(PlaySFXOnStart)

  std::string sfx;  ///< sound name; "" plays nothing

  void Start() override;

  static void Describe(kl::TypeBuilder<PlaySFXOnStart>& t) { t.Field("sfx", &PlaySFXOnStart::sfx); }
};
