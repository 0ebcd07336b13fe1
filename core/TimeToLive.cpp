/*
 * Carries out the destruction that Start schedules by method name.
 */
#include "core/TimeToLive.h"

#include "platform/scene.h"

KL_REGISTER(TimeToLive);

void TimeToLive::DestroyGO() {
  kl::Destroy(&gameObject());
}
