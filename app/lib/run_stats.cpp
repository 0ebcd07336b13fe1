/*
 * Adds up the times of frames, drawing and the render thread, and prints their means with the
 * speed, start-up time and peak memory. The recording methods add to running totals, each group
 * with its own frame counter, and Print divides by the matching counter. The first frame and the
 * first showing also leave time marks, from which Print works out the start-up time and the other
 * threads' share of processor time.
 */
#include "app/lib/run_stats.h"

#include <sys/resource.h>

#include "render/cpu_clock.h"

namespace kl::app {

namespace {
// Taken while the program's statics are set up, before main: as close to the start of the
// process as the program can see.
const RunStats::Clock::time_point kProcessStart = RunStats::Clock::now();

double Milliseconds(RunStats::Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

void RunStats::FrameDone(Clock::time_point began, Clock::duration spent) {
  if (frames_ == 0) {
    firstBegan_ = began;
    firstEnded_ = began + spent;
  }
  ++frames_;
  spent_ += spent;
}

void RunStats::RenderDone(Clock::duration drawn, Clock::duration issued) {
  ++renderFrames_;
  drawn_ += drawn;
  issued_ += issued;
}

void RunStats::RenderThreadDone(Clock::duration spent, std::chrono::nanoseconds submitCpu,
                                std::chrono::nanoseconds swapCpu, long long frames) {
  renderThreadFrames_ += frames;
  renderThread_ += spent;
  submitCpu_ += submitCpu;
  swapCpu_ += swapCpu;
}

void RunStats::FrameShown(Clock::time_point at) {
  // Counted before the early return, so later frames still raise the count while the marks below
  // stay those of the first.
  ++shownFrames_;
  if (shown_) return;
  shown_ = true;
  firstShown_ = at;
  processCpuAtShown_ = render::ProcessCpuTime();
  threadCpuAtShown_ = render::ThreadCpuTime();
}

void RunStats::Print(std::ostream& out, double gameSeconds) const {
  double wall = std::chrono::duration<double>(Clock::now() - firstBegan_).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  out << "frames: " << frames_ << '\n';
  out << "frame_ms_mean: " << (frames_ ? Milliseconds(spent_) / static_cast<double>(frames_) : 0)
      << '\n';
  if (renderFrames_) {
    auto frames = static_cast<double>(renderFrames_);
    out << "render_ms_mean: " << Milliseconds(drawn_) / frames << '\n';
    out << "render_cpu_ms_mean: " << Milliseconds(issued_) / frames << '\n';
    // The render thread reports its frames separately, so its means use its own counter and not
    // `frames`; with none reported they print 0.
    auto perDrawnFrame = [this](Clock::duration d) {
      return renderThreadFrames_ ? Milliseconds(d) / static_cast<double>(renderThreadFrames_) : 0;
    };
    out << "render_thread_ms_mean: " << perDrawnFrame(renderThread_) << '\n';
    out << "render_thread_cpu_ms_mean: " << perDrawnFrame(submitCpu_ + swapCpu_) << '\n';
    out << "render_swap_cpu_ms_mean: " << perDrawnFrame(swapCpu_) << '\n';
    // Every frame shown after the first, against the processor time spent since it was shown.
    std::chrono::nanoseconds others = (render::ProcessCpuTime() - processCpuAtShown_) -
                                      (render::ThreadCpuTime() - threadCpuAtShown_);
    // The processor marks date from the first showing, so 101 frames shown are divided by 100, and
    // a single one prints 0.
    out << "other_threads_cpu_ms_mean: "
        << (shownFrames_ > 1 ? Milliseconds(others) / static_cast<double>(shownFrames_ - 1) : 0)
        << '\n';
  }
  // 60 game seconds played in 2 wall seconds print 30.
  out << "speedup: " << (frames_ && wall > 0 ? gameSeconds / wall : 0) << '\n';
  // Without a window nothing is shown, so the end of the first frame stands in.
  Clock::time_point started = shown_ ? firstShown_ : firstEnded_;
  out << "startup_ms: " << (frames_ ? Milliseconds(started - kProcessStart) : 0) << '\n';
  // Linux gives ru_maxrss in kilobytes: 204800 prints as 200.
  out << "peak_rss_mb: " << static_cast<double>(usage.ru_maxrss) / 1024.0 << '\n';
}

}  // namespace kl::app
