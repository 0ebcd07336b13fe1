#pragma once
// The level-layout switch of a level scene: the scene holds the layouts of its mode's levels,
// and this activates the one of the selected level.
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"

class gamecontrol : public kl::Component {
  KL_TYPE(gamecontrol)

  // Level layouts indexed by the global level number 0-59 (the scene of mode 2 holds its
  // layouts at entries 20-39, that of mode 3 at 40-59); entries of other modes stay empty.
  std::vector<kl::Ref<kl::GameObject>> levels;

  // The switch that ran last.
  static inline kl::Static<kl::Ref<gamecontrol>> Instance;

  // When whichmode is 1, 2 or 3, activates levels[selectedlevel]; a level without a layout is
  // logged and nothing is activated.
  void Start() override;

  static void Describe(kl::TypeBuilder<gamecontrol>& t) { t.Field("levels", &gamecontrol::levels); }
};
