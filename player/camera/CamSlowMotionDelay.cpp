/*
 * Runs the slowdown as a named routine, so that a new request can replace the one in progress.
 */
#include "player/camera/CamSlowMotionDelay.h"

#include "core/GameSettings.h"
#include "platform/time.h"

KL_REGISTER(CamSlowMotionDelay);

namespace {
constexpr const char* kRoutine = "SlowMotion";
}

void CamSlowMotionDelay::StartSlowMotionDelay(float duration) {
  // Stopping the old routine first keeps its ending from restoring the time scale in the middle of
  // the new slowdown.
  StopRoutine(kRoutine);
  StartRoutine(kRoutine, SlowMotion(duration));
}

kl::Routine CamSlowMotionDelay::SlowMotion(float duration) {
  kl::Time::SetTimeScale(slowMotionTimeScale);
  float start = kl::Time::RealTimeSinceStart();
  // Real time is needed here: at a scale of 0.2, one second of game time would last five.
  while (kl::Time::RealTimeSinceStart() < start + duration)
    co_await kl::NextFrame{};
  auto settings = kl::Resources::Load<GameSettings>("GameSettings");
  kl::Time::SetTimeScale(settings ? settings->timeScale : 1.0f);
}
