/*
 * Turns an object by a growing share of swing, measured from its starting rotation.
 */
#include "frontend/SwingAnimation.h"

#include "platform/time.h"
#include "platform/transform.h"

KL_REGISTER(SwingAnimation);

void SwingAnimation::Start() {
  rest_ = transform().LocalRotation();
}

void SwingAnimation::Update() {
  elapsed_ += kl::Time::DeltaTime();
  // A duration of zero or less jumps straight to the end.
  const float t = duration > 0 ? kl::Clamp01(elapsed_ / duration) : 1.0f;
  // Built from rest_ each frame, so errors do not add up; halfway, a swing of 90 degrees stands at
  // 45.
  transform().SetLocalRotation(rest_ * kl::Quaternion::Euler(swing * t));
}
