#pragma once
// The game binary's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kl::app {

struct Options {
  bool headless = false;       // --headless: no window, no GPU, no sound device
  bool window = false;         // --window: a window even with --script
  std::string script;          // --script FILE
  bool autoplay = false;       // --autoplay: the bot plays the hero
  std::string scene;           // --scene NAME|INDEX; empty: build index 0
  std::optional<int> mode;     // --mode M: whichmode before the first scene starts
  std::optional<int> level;    // --level N: selectedlevel before the first scene starts
  uint32_t seed = 1;           // --seed N
  int fps = 60;                // --fps N: frames a second of the virtual clock
  std::string dataDir;         // --data-dir DIR; empty: the user's data directory
  bool offline = false;        // --offline
  std::string screenshot;      // --screenshot FILE
  std::optional<double> at;    // --at SECONDS of game time
  bool stats = false;          // --stats
  std::optional<int> enemies;  // --enemies N (with --scene Arena)
  std::string remoteConfig;    // --remote-config FILE
  std::string services;        // --services FILE
  std::string record;          // --record FILE: write a replay of the run
  std::string replay;          // --replay FILE: play a replay back headless and check it
  std::string report;          // --report FILE: the bot run's summary as JSON (with --autoplay)
  std::optional<int> hero;     // --hero N: the level spawns the hero prefab HeroN (1-6)
  // --window-size W H: the window's size in pixels (default the headless screen, 1280 x 720)
  std::vector<int> windowSize;
  bool resume = false;  // --resume: go on with the saved level in progress

  // Windowless: asked for, or implied by a script without --window.
  bool Headless() const { return headless || (!script.empty() && !window); }
};

// What the command line asks for: options to run with, or (for --help, --version and mistakes)
// the text to print and the exit status (0 for help and version, 2 for a mistake).
struct CommandLine {
  std::optional<Options> options;
  int status = 0;
  std::string out;  // for stdout
  std::string err;  // for stderr
};

CommandLine ReadCommandLine(int argc, const char* const* argv);

}  // namespace kl::app
