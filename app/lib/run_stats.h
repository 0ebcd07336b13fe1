#pragma once
// Frame-time figures of one run, printed at exit with --stats.
#include <chrono>
#include <ostream>

namespace kl::app {

class RunStats {
 public:
  using Clock = std::chrono::steady_clock;

  // Records one frame that took `spent` of wall time inside the world's frame (logic, physics,
  // animation). The first frame also ends the start-up period.
  void FrameDone(Clock::time_point began, Clock::duration spent);
  // Records the time one windowed frame spent drawing on the game thread: `drawn` the whole step
  // including the wait for the render thread to finish the frame before, `issued` the game
  // thread's own part of it (reading the scene, building what is drawn, handing it over). Both
  // are kept out of FrameDone's `spent`.
  void RenderDone(Clock::duration drawn, Clock::duration issued);
  // Records the render thread's time for `frames` frames it drew and showed: `spent` of wall
  // time, and its processor time for submitting them (`submitCpu`) and showing them (`swapCpu`).
  void RenderThreadDone(Clock::duration spent, std::chrono::nanoseconds submitCpu,
                        std::chrono::nanoseconds swapCpu, long long frames);
  // A windowed frame was shown at `at`, on the thread that runs the frames: the first one shown
  // ends the start-up period instead, since a window's start-up lasts until there is something
  // to see, and starts counting the processor time of the other threads.
  void FrameShown(Clock::time_point at);

  // Prints "frames: N", "frame_ms_mean: X", then in windowed runs only "render_ms_mean: X",
  // "render_cpu_ms_mean: X", "render_thread_ms_mean: X", "render_thread_cpu_ms_mean: X",
  // "render_swap_cpu_ms_mean: X" and "other_threads_cpu_ms_mean: X" (the processor time of every
  // thread but the one that runs the frames, per frame shown since the first), then "speedup: X"
  // (game seconds per wall second since the first frame began), "startup_ms: X" (process start to
  // the end of the first frame, or to its showing in a window) and "peak_rss_mb: X", one a line.
  // `gameSeconds`: game time the run covered. On the thread that runs the frames.
  void Print(std::ostream& out, double gameSeconds) const;

 private:
  long long frames_ = 0;
  Clock::duration spent_{};
  long long renderFrames_ = 0;
  Clock::duration drawn_{};
  Clock::duration issued_{};
  long long renderThreadFrames_ = 0;
  Clock::duration renderThread_{};
  std::chrono::nanoseconds submitCpu_{};
  std::chrono::nanoseconds swapCpu_{};
  // Frames shown, and the process's and this thread's processor time when the first was shown.
  long long shownFrames_ = 0;
  std::chrono::nanoseconds processCpuAtShown_{};
  std::chrono::nanoseconds threadCpuAtShown_{};
  Clock::time_point firstBegan_{};
  Clock::time_point firstEnded_{};
  Clock::time_point firstShown_{};
  bool shown_ = false;
};

}  // namespace kl::app
