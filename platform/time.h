#pragma once
// Time. The windowed game runs on the wall clock; headless runs and tests on a virtual clock
// with a fixed frame length, so every timing can be tested exactly. Main thread.
#include <chrono>

namespace kl::Time {

// Seconds the current frame covers, scaled by the time scale. Inside fixed steps and routines
// resumed by them it reads as the fixed step (0.02 s).
float DeltaTime();
// Seconds the current frame covers, unscaled.
float UnscaledDeltaTime();
// Length of one fixed (physics) step: 0.02 s.
float FixedDeltaTime();
// Game time: the sum of scaled frame times since start (inside fixed steps, the step's time).
float GameTime();
// Real time since start, unaffected by the time scale.
float RealTimeSinceStart();
float TimeScale();
// 0 stops game time and fixed steps, not real time.
void SetTimeScale(float scale);
// Frames begun since start.
int FrameCount();
// The frame rate the windowed game is capped at; recorded only on the virtual clock.
int TargetFrameRate();
void SetTargetFrameRate(int fps);

using UtcClock = std::chrono::system_clock;
// The device's UTC date and time (replaceable: scripts and tests move it).
UtcClock::time_point UtcNow();

}  // namespace kl::Time
