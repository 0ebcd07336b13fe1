/*
 * Runs each shake as a routine that overwrites the object's whole local position every frame, so
 * its real placement has to come from a parent.
 */
#include "player/camera/CamShake.h"

#include "platform/camera.h"
#include "platform/random.h"
#include "platform/time.h"

KL_REGISTER(CamShake);

namespace {
float RandomSign() {
  return kl::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
}
}  // namespace

void CamShake::ShakeMainCamera(float intensity) {
  kl::Camera* cam = kl::Camera::Main();
  if (auto* shake = cam ? cam->GetComponent<CamShake>() : nullptr) shake->Shake(intensity);
}

kl::Routine CamShake::DoShake(float scale) {
  // The signs are drawn once, before the loop, so an axis does not flip between frames.
  kl::Vector3 r(RandomSign(), RandomSign(), RandomSign());
  float s = scale * multiplier;
  float t = 0;
  while (t < time) {
    kl::Vector3 offset(camShakeX.Evaluate(t) * s, camShakeY.Evaluate(t) * s,
                       camShakeZ.Evaluate(t) * s);
    if (randomize) offset = kl::Vector3::Scale(offset, r);
    transform().SetLocalPosition(offset);
    // With `time` at 0.5, frames of 0.1 s step t through 0, 0.2 and 0.4, and the loop ends at 0.6.
    t += kl::Time::DeltaTime() / time;
    co_await kl::NextFrame{};
  }
  transform().SetLocalPosition(kl::Vector3::Zero());
}
