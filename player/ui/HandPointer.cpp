/*
 * Runs each pulse as a countdown of t from 1 and starts the next while the hand is active.
 * Deactivating only prevents new pulses, so a running one still plays out.
 */
#include "player/ui/HandPointer.h"

#include "platform/time.h"
#include "player/audio/GlobalAudioPlayer.h"

KL_REGISTER(HandPointer);

void HandPointer::Awake() {
  if (sprite) sprite->SetEnabled(false);
}

void HandPointer::ActivateHandPointer() {
  HandActive = true;
  startTime = kl::Time::GameTime() + delayBeforeStart;
}

void HandPointer::Update() {
  float now = kl::Time::GameTime();
  kl::Image* image = sprite.Get();
  if (t > 0 && now > startTime) {
    if (image) image->SetEnabled(true);
    t -= kl::Time::DeltaTime() * speed;
    // The curve is read at elapsed progress: t = 0.75 gives 0.25.
    if (image) image->color = kl::Color(1, 1, 1, alphaCurve.Evaluate(1 - t));
  } else if (image) {
    image->SetEnabled(false);
  }
  if (HandActive && t <= 0 && now > startTime) {
    t = 1;
    GlobalAudioPlayer::PlaySFX(sfx);
  }
}
