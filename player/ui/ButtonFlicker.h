#pragma once
// Blinks a button's label for a moment to draw the eye to it.
#include "platform/component.h"
#include "platform/ui_graphic.h"

class ButtonFlicker : public kl::Component {
  KL_TYPE(ButtonFlicker)

  kl::Ref<kl::Text> buttonText;
  float flickerSpeed = 40.0f;    ///< radians of the blink wave per second of game time
  float flickerDuration = 1.0f;  ///< seconds the blinking lasts

  void StartButtonFlicker();
  void OnDisable() override;

  static void Describe(kl::TypeBuilder<ButtonFlicker>& t) {
    t.Field("buttonText", &ButtonFlicker::buttonText)
        .Field("flickerSpeed", &ButtonFlicker::flickerSpeed)
        .Field("flickerDuration", &ButtonFlicker::flickerDuration)
        .Op("StartButtonFlicker", &ButtonFlicker::StartButtonFlicker);
  }

 private:
  kl::Routine Flicker();
  void Show(bool shown);
};
