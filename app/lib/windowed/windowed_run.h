#pragma once
// The windowed frame loop: the window's events before each frame, the frame (which draws), the
// picture shown. Interactive play runs on the wall clock, each frame as long as the time that
// passed, capped at the scene's target frame rate when it sets one; scripted runs and
// screenshot runs advance the clock by one frame length of --fps per frame, so their pictures
// and outcomes repeat from run to run. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/lib/options.h"
#include "app/lib/run_stats.h"
#include "app/lib/script/script.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"

namespace kl::app {

// The longest wall-clock frame the game is given, in seconds: after a stall the game slows down
// rather than jumping ahead.
inline constexpr double kLongestFrame = 0.25;

// Waits for the run's window (already open, or still opening on its own thread) and attaches it
// to the calling thread; nullptr with the reason in its argument when there is none.
using TakeDisplay = std::function<std::unique_ptr<engine::Display>(std::string& why)>;

// Runs the game in the window `takeDisplay` gives, from the first scene's first frame until the
// window closes, the game quits, the script ends or (without a script) the screenshot of --at is
// written. The first frame runs while the window is still opening and is drawn once it is open.
// `script` is null without --script. Returns the exit status: 0, 1 for a failed expectation, 2 when
// the script's files or the screenshot cannot be written; nothing when no window opened (`why` says
// why), and then the first frame has run and the run goes on headless.
std::optional<int> RunWindowed(const TakeDisplay& takeDisplay, engine::Runtime& runtime,
                               const Options& options, const script::Script* script,
                               RunStats& stats, std::string& why);

}  // namespace kl::app
