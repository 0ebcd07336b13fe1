/*
 * Start launches one coroutine that waits, toggles the objects by the sign of a sine, and leaves
 * them hidden.
 */
#include "level/FlickerEffect.h"

#include <cmath>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/time.h"

KL_REGISTER(FlickerEffect);

void FlickerEffect::ShowAll(bool shown) {
  for (auto& g : GFX) {
    if (g) g->SetActive(shown);
  }
}

kl::Routine FlickerEffect::Flicker() {
  co_await kl::Seconds{pauzeBeforeStart};
  float t = 0;
  while (t < 1) {
    // The rate eases in: at t = 0.5 the factor is about 0.29, so 15 to 35 gives about 20.9.
    float speed = flickerSpeedStart + (flickerSpeedEnd - flickerSpeedStart) *
                                          kl::Clamp01(1 - std::cos(t * kl::kPi / 2));
    ShowAll(std::sin(kl::Time::GameTime() * speed) > 0);
    t += kl::Time::DeltaTime() / Duration;
    co_await kl::NextFrame{};
  }
  ShowAll(false);
  if (DestroyOnFinish) kl::Destroy(&gameObject());
}
