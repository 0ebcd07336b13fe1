/*
 * Turns argv into either a filled Options or a text to print with an exit status. Each option is
 * bound to a field of one local Options, with its range and its conflicts declared beside it, so
 * the checks happen inside the single parse call. CLI11 ends a parse early by throwing, and the
 * handlers sort that into help, version and mistakes. The fields are handed over only after a
 * parse that threw nothing, so a caller that finds options set can rely on the declared ranges and
 * exclusions.
 */
#include "app/lib/options.h"

#include <CLI/CLI.hpp>

#include "app/lib/bot/arena_settings.h"

namespace kl::app {

namespace {
constexpr const char* kFooter =
    R"(A headless run without --script or --autoplay lasts until the game quits or until
10 minutes of clock time have passed.
Without --data-dir the preference store is $XDG_DATA_HOME/knucklelane/prefs.db (or
~/.local/share/knucklelane/prefs.db); a scripted run without --data-dir starts from a fresh,
temporary store.
Exit status: 0 when the run (or the script) completed and every expect held; 1 when an expect
failed (or a replay diverged); 2 when a script, a file or the command line cannot be read.)";
}  // namespace

// Prints nothing and does not exit: the caller does both. It must test options and not status to
// know whether to run, since status is 0 for help and version too.
CommandLine ReadCommandLine(int argc, const char* const* argv) {
  // The parser keeps references to these fields, so the object has to live until parse returns. An
  // option that is not given leaves its field at the default in Options, and the optional ones
  // stay empty.
  Options o;
  CLI::App app{"Knuckle Lane, a beat-'em-up.", "knucklelane"};
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("knucklelane ") + KL_VERSION);

  auto* headless =
      app.add_flag("--headless", o.headless, "no window, no GPU, no sound device; virtual clock");
  auto* window = app.add_flag("--window", o.window, "open a window even with --script");
  // Giving both is a mistake with status 2, so Headless() never has to choose between the two
  // flags.
  headless->excludes(window);
  // The implied headless run is not stored in o.headless; Headless() works it out from script and
  // window.
  app.add_option("--script", o.script, "run a scenario (implies --headless unless --window)")
      ->type_name("FILE");
  auto* autoplay = app.add_flag(
      "--autoplay", o.autoplay,
      "the bot plays the hero (without --scene: from the start scene through the menus "
      "and the whole campaign)");
  app.add_option("--scene", o.scene, "start in this scene instead of build index 0")
      ->type_name("NAME|INDEX");
  app.add_option("--mode", o.mode, "set whichmode (1-3) before the first scene starts")
      ->type_name("M")
      ->check(CLI::Range(1, 3));
  // Only the overall range can be checked here. Whether the scene holds the level is known once it
  // is loaded, which is when CheckLevelChoice runs.
  app.add_option("--level", o.level,
                 "set selectedlevel (0-59) before the first scene starts; a level scene must "
                 "hold that level")
      ->type_name("N")
      ->check(CLI::Range(0, 59));
  app.add_option("--seed", o.seed, "seed of every random draw (default 1)")->type_name("N");
  app.add_option("--fps", o.fps, "frames per second of the virtual clock (default 60)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000));
  app.add_option("--data-dir", o.dataDir, "where the preference store lives")->type_name("DIR");
  app.add_flag("--offline", o.offline, "the device reports no network");
  auto* shot = app.add_option("--screenshot", o.screenshot,
                              "write a PNG of the frame at --at seconds of game time, then exit")
                   ->type_name("FILE");
  auto* at = app.add_option("--at", o.at, "game time of --screenshot")
                 ->type_name("SECONDS")
                 ->check(CLI::NonNegativeNumber);
  // A need works in one direction only, so it is declared both ways: --screenshot without --at is
  // refused, and so is --at without --screenshot.
  shot->needs(at);
  at->needs(shot);
  app.add_flag("--stats", o.stats, "print frame-time figures at exit");
  app.add_option("--report", o.report,
                 "write the bot's run as a JSON object (outcome, clear time, damage taken, hits "
                 "landed, specials used, deaths, coins earned) at exit")
      ->type_name("FILE")
      ->needs(autoplay);
  app.add_option("--hero", o.hero, "the level spawns the hero prefab HeroN (1-6)")
      ->type_name("N")
      ->check(CLI::Range(1, 6));
  // The vector ends up empty or with exactly two values, and the range applies to each of them:
  // 1280 40 is refused because 40 is below 64.
  app.add_option("--window-size", o.windowSize, "the window's width and height in pixels")
      ->type_name("W H")
      ->expected(2)
      ->check(CLI::Range(64, 8192))
      ->excludes(headless);
  app.add_option("--enemies", o.enemies,
                 "with --scene Arena: N enemies in one arena, 0 to " +
                     std::to_string(bot::kMaxArenaEnemies) + " (0: an empty arena)")
      ->type_name("N")
      ->check(CLI::Range(0, bot::kMaxArenaEnemies));
  app.add_option("--remote-config", o.remoteConfig,
                 "the JSON object the remote-configuration stand-in serves")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--services", o.services, "stand-in behaviour of the mobile services, as JSON")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--record", o.record,
                 "write a replay of the run: its start, every input and a state check every "
                 "second of game time")
      ->type_name("FILE");
  auto* replay = app.add_option("--replay", o.replay,
                                "play a replay back headless; status 1 at the first state check "
                                "that differs, naming what differs")
                     ->type_name("FILE");
  // get_option throws for a name that is not registered yet, and this runs outside the try block.
  // Both loops therefore have to stay below the options they name.
  for (const char* other : {"--record", "--script", "--autoplay", "--window", "--screenshot"})
    replay->excludes(app.get_option(other));
  auto* resume = app.add_flag("--resume", o.resume,
                              "go on with the level in progress saved in the data directory, "
                              "where it was left (status 2 when there is none or it is refused)");
  for (const char* other : {"--scene", "--mode", "--level", "--hero", "--enemies", "--replay"})
    resume->excludes(app.get_option(other));

  CommandLine result;
  // The help and version exceptions derive from ParseError, so their handlers must come first;
  // otherwise --help would end as a mistake with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.out = app.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.out = std::string("knucklelane ") + KL_VERSION + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    result.status = 2;
    result.err = std::string(e.what()) + "\nRun with --help for the options.\n";
    return result;
  }
  result.options = o;
  return result;
}

}  // namespace kl::app
