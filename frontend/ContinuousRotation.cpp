/*
 * Scales speed by frame time, so the turn rate does not depend on frame rate.
 */
#include "frontend/ContinuousRotation.h"

#include "platform/time.h"
#include "platform/transform.h"

KL_REGISTER(ContinuousRotation);

void ContinuousRotation::Update() {
  transform().Rotate(speed * kl::Time::DeltaTime());
}
