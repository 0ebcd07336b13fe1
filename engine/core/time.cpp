/*
 * Gives access to the TimeState of the current world, which its frame loop advances. All of these
 * calls except the one for the fixed step, a constant, need a world to exist.
 */
#include "platform/time.h"

#include "engine/core/world.h"

namespace kl::Time {

namespace {
TimeState& T() {
  return World::Current().time();
}
}  // namespace

float DeltaTime() {
  return T().deltaTime;
}
float UnscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
float FixedDeltaTime() {
  return World::kFixedStep;
}
float GameTime() {
  const TimeState& t = T();
  // Inside a fixed step the caller sees the time covered so far, which trails the frame's full
  // game time.
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.gameTime);
}
float RealTimeSinceStart() {
  return static_cast<float>(T().realTime);
}
float TimeScale() {
  return T().timeScale;
}
void SetTimeScale(float scale) {
  T().timeScale = scale < 0 ? 0 : scale;
}
int FrameCount() {
  return T().frame;
}
int TargetFrameRate() {
  return T().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
  T().targetFrameRate = fps;
}

UtcClock::time_point UtcNow() {
  const TimeState& t = T();
  // Wall time also counts held frames: a base taken at 10 s and a wall time of 12.5 s give utcBase
  // plus 2.5 s.
  auto elapsed = std::chrono::duration<double>(t.wallTime - t.utcBaseWallTime);
  return t.utcBase + std::chrono::duration_cast<UtcClock::duration>(elapsed);
}

}  // namespace kl::Time
