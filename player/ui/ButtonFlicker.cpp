/*
 * Switches the label by the sign of a sine wave in a per-frame routine; finishing or disabling
 * leaves it visible.
 */
#include "player/ui/ButtonFlicker.h"

#include <cmath>

#include "platform/time.h"

KL_REGISTER(ButtonFlicker);

void ButtonFlicker::Show(bool shown) {
  if (kl::Text* label = buttonText.Get()) label->SetEnabled(shown);
}

void ButtonFlicker::StartButtonFlicker() {
  StartRoutine(Flicker());
}

void ButtonFlicker::OnDisable() {
  Show(true);
}

kl::Routine ButtonFlicker::Flicker() {
  float t = 0;
  while (t < flickerDuration) {
    // At speed 40 one on-off cycle takes 2π/40, about 0.16 s.
    Show(std::sin(kl::Time::GameTime() * flickerSpeed) > 0);
    t += kl::Time::DeltaTime();
    co_await kl::NextFrame{};
  }
  Show(true);
}
