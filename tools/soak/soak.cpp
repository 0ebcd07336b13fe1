// The long soak: the bot plays every level of a range with several seeds, headless, checking the
// game's invariants after every frame. One progress line per level played; a summary at the end.
// Exit status 0 when no invariant broke and every level ended, 1 otherwise, 2 on bad arguments.
//
//   soak [--first N] [--last N] [--seeds N] [--limit SECONDS]
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/lib/bot/Soak.h"

int main(int argc, char** argv) {
  CLI::App app{"Soaks the game: the bot plays levels headless while invariants are checked"};
  int first = 0, last = 59, seeds = 3;
  double limit = 400;
  app.add_option("--first", first, "first level played (0-59)")->check(CLI::Range(0, 59));
  app.add_option("--last", last, "last level played (0-59)")->check(CLI::Range(0, 59));
  app.add_option("--seeds", seeds, "seeds per level, from 1 on")->check(CLI::Range(1, 1000));
  app.add_option("--limit", limit, "game seconds a level may last")->check(CLI::Range(1.0, 1e5));
  CLI11_PARSE(app, argc, argv);

  double gameSeconds = 0;
  long frames = 0, breaks = 0, played = 0, unfinished = 0, completed = 0;
  for (int level = first; level <= last; ++level) {
    for (int seed = 1; seed <= seeds; ++seed) {
      kl::bot::SoakResult r = kl::bot::SoakLevel(level, static_cast<uint32_t>(seed), limit);
      ++played;
      gameSeconds += r.gameSeconds;
      frames += r.frames;
      breaks += r.breakCount;
      completed += r.outcome == "completed";
      unfinished += r.outcome == "unfinished";
      std::printf("soak: level %d seed %d: %s in %.1f s, %ld breaks (so far %.2f game hours)\n",
                  level, seed, r.outcome.c_str(), r.gameSeconds, r.breakCount, gameSeconds / 3600);
      for (const std::string& b : r.breaks)
        std::printf("  break %s\n", b.c_str());
      std::fflush(stdout);
    }
  }
  std::printf(
      "soak: %ld levels played (%ld completed, %ld unfinished), %.2f game hours, %ld frames "
      "checked, %ld invariant breaks\n",
      played, completed, unfinished, gameSeconds / 3600, frames, breaks);
  return breaks == 0 && unfinished == 0 ? 0 : 1;
}
