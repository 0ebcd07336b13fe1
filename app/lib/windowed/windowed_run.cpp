#include "app/lib/windowed/windowed_run.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <thread>

#include "app/lib/replay/recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app_state.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/time.h"

namespace kl::app {

namespace {

class CurrentDisplayScope {
 public:
  explicit CurrentDisplayScope(engine::Display& d) { engine::SetCurrentDisplay(&d); }
  ~CurrentDisplayScope() { engine::SetCurrentDisplay(nullptr); }
  CurrentDisplayScope(const CurrentDisplayScope&) = delete;
  CurrentDisplayScope& operator=(const CurrentDisplayScope&) = delete;
};

}  // namespace

std::optional<int> RunWindowed(const TakeDisplay& takeDisplay, engine::Runtime& runtime,
                               const Options& o, const script::Script* script, RunStats& stats,
                               std::string& why) {
  World& world = runtime.world();
  // The player's own game opens links in the desktop's browser; a scripted run only records them.
  engine::AppState::Get().launchOpener = script == nullptr;

  const double frameLength = 1.0 / o.fps;
  bool shotTaken = o.screenshot.empty();
  int status = 0;
  // Shows the frame that has just run, after its screenshot when it is the one --at asks for.
  // Returns the time it took to draw.
  auto show = [&](engine::Display& display) {
    if (!shotTaken && world.time().gameTime + 1e-9 >= o.at.value_or(0)) {
      shotTaken = true;
      if (std::string error = display.SaveScreenshot(o.screenshot); !error.empty()) {
        std::cerr << "--screenshot: " << error << '\n';
        status = 2;
      } else {
        Log::Info("screenshot written: " + o.screenshot);
      }
    }
    display.Present();
    stats.FrameShown(RunStats::Clock::now());
    engine::Display::DrawTime drawn = display.TakeDrawTime();
    stats.RenderDone(drawn.issued + drawn.presented, drawn.issued);
    stats.RenderThreadDone(drawn.rendered, drawn.submitCpu, drawn.swapCpu, drawn.renderedFrames);
    return drawn;
  };

  // The first frame runs while the window is still opening (its driver takes longer to load than
  // the frame takes) and is drawn once the window is there.
  auto began = RunStats::Clock::now();
  replay::NoteFrameLength(frameLength);
  runtime.Frame(frameLength);
  stats.FrameDone(began, RunStats::Clock::now() - began);
  std::unique_ptr<engine::Display> opened = takeDisplay(why);
  if (!opened) {
    engine::AppState::Get().launchOpener = false;
    return std::nullopt;
  }
  engine::Display& display = *opened;
  CurrentDisplayScope current(display);
  display.DrawMissedFrame();
  show(display);

  bool open = true;
  auto frame = [&](double seconds) {
    if (!display.PumpEvents() && open) {
      open = false;
      Application::Quit();
    }
    auto began = RunStats::Clock::now();
    replay::NoteFrameLength(seconds);
    runtime.Frame(seconds);
    auto spent = RunStats::Clock::now() - began;
    engine::Display::DrawTime drawn = show(display);
    stats.FrameDone(began, spent - std::min(drawn.issued, spent));
  };

  // The sound device opens once the first frame is shown: opening it can take a tenth of a
  // second (longer where no sound server answers), and the sounds the first frame started
  // still play from their start.
  if (auto* audio = world.GetSystem<engine::AudioSystem>()) audio->StartOutput();
  if (script) {
    script::ScriptRunner runner([&] { frame(frameLength); }, frameLength);
    script::Outcome outcome = runner.Execute(*script);
    if (outcome.status != 0) std::cerr << outcome.message << '\n';
    return outcome.status != 0 ? outcome.status : status;
  }
  if (!o.screenshot.empty()) {
    while (!shotTaken && !Application::QuitRequested())
      frame(frameLength);
    if (shotTaken) return status;
    std::cerr << "--screenshot: the game quit before game time " << *o.at << '\n';
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  while (!Application::QuitRequested()) {
    if (int fps = Time::TargetFrameRate(); fps > 0)
      std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(1.0 / fps)));
    Clock::time_point now = Clock::now();
    double seconds = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
    last = now;
    frame(seconds);
  }
  return status;
}

}  // namespace kl::app
