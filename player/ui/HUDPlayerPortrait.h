#pragma once
// Shows the chosen hero's portrait in the heads-up display.
#include "platform/component.h"
#include "platform/ui_graphic.h"

class HUDPlayerPortrait : public kl::Component {
  KL_TYPE(HUDPlayerPortrait)

  kl::Ref<kl::Image> playerPortrait;

  void Start() override;

  static void Describe(kl::TypeBuilder<HUDPlayerPortrait>& t) {
    t.Field("playerPortrait", &HUDPlayerPortrait::playerPortrait);
  }
};
