#pragma once
// How an on-screen button shows its state: shrunk and lit while pressed, and a cooling image
// filled by the share of the wait left before its action can be used again (the combo special's
// cooldown; a special move's own run). A special-move button exists in a level only while its
// ability is owned, as on the ability screen. Colour and scale only: opacity belongs to
// TouchControlsVisibility. Each frame.
#include "core/UnitEnums.h"
#include "platform/component.h"
#include "platform/ui_graphic.h"

class PlayerCombat;

class TouchButtonLook : public kl::Component {
  KL_TYPE(TouchButtonLook)

  INPUTACTION action = INPUTACTION::NONE;  ///< whose wait the cooling image shows
  kl::Ref<kl::Image> cooling;              ///< a Filled image; none shows no wait
  float pressedScale = 0.9f;               ///< size while pressed, share of the authored size
  float pressedLight = 0.45f;              ///< share of the way to white while pressed

  // The share 0..1 of `action`'s wait that is left for the hero `combat`.
  static float WaitLeft(const PlayerCombat& combat, INPUTACTION action);

  void OnEnable() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<TouchButtonLook>& t) {
    t.Field("action", &TouchButtonLook::action)
        .Field("cooling", &TouchButtonLook::cooling)
        .Field("pressedScale", &TouchButtonLook::pressedScale)
        .Field("pressedLight", &TouchButtonLook::pressedLight);
  }

 private:
  kl::Ref<PlayerCombat> hero_;
  kl::Color authored_;
  bool haveAuthored_ = false;
};
