#include "app/lib/game_main.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/lib/bot/Bot.h"
#include "app/lib/bot/MenuBot.h"
#include "app/lib/bot/arena_settings.h"
#include "app/lib/bot/play_record.h"
#include "app/lib/data_dir.h"
#include "app/lib/first_scene.h"
#include "app/lib/options.h"
#include "app/lib/options_level_check.h"
#include "app/lib/replay/level_save.h"
#include "app/lib/replay/recorder.h"
#include "app/lib/replay/replay_run.h"
#include "app/lib/replay/resume.h"
#include "app/lib/run_stats.h"
#include "app/lib/script/script.h"
#include "app/lib/script/words.h"
#include "app/lib/windowed/control_binding.h"
#include "app/lib/windowed/resume_prompt.h"
#include "app/lib/windowed/windowed_run.h"
#include "core/GlobalPlayerData.h"
#include "core/PrefKeys.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/display.h"
#include "engine/scene/asset_cache.h"
#include "platform/app.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "sim/services.h"

namespace kl::app {

namespace {

// A headless run without a script ends when the game quits or after this much clock time; the
// bot on its way through the campaign ends the run itself.
constexpr double kHeadlessLimitSeconds = 600;

// Options that ask for what this build does not have. Returns the exit status to stop with, or
// 0 to go on.
int CheckAvailable(const Options& o) {
  if (!o.screenshot.empty() && o.Headless()) {
    std::cerr << "--screenshot: screenshots need a window (not with --headless, or a script "
                 "without --window)\n";
    return 2;
  }
  return 0;
}

// The stand-ins' behaviour from --services and the served values from --remote-config.
// Returns false (with the reason in `error`) when a file cannot be used.
bool ReadStandInSettings(const Options& o, sim::Settings& settings, std::string& error) {
  if (!o.services.empty()) error = sim::ReadServicesFile(o.services, settings);
  if (error.empty() && !o.remoteConfig.empty())
    error = sim::ReadRemoteConfigFile(o.remoteConfig, settings);
  if (!error.empty()) error = script::CutLongWords(error);
  return error.empty();
}

// A store that another process holds is refused to every run: two writers would each work from
// their own copy and lose each other's updates. A --data-dir store that cannot be used ends a
// headless or scripted run, whose results would otherwise vanish with its memory; the windowed
// game plays on without keeping progress. Returns the exit status to stop with, or 0 to go on.
int CheckStore(const Options& o) {
  const engine::PrefStore& store = engine::CurrentPrefStore();
  if (store.FileProblem().empty()) return 0;
  if (store.HeldElsewhere()) {
    std::cerr << "the preference store is in use by another run of the game ("
              << store.FileProblem() << ")\n";
    return 2;
  }
  if (!o.dataDir.empty() && (o.Headless() || !o.script.empty())) {
    std::cerr << "--data-dir: the preference store cannot be used (" << store.FileProblem()
              << ")\n";
    return 2;
  }
  return 0;
}

// A headless or scripted run that could not load an asset ends with status 2, whatever else it
// did: a broken picture or sound can quietly change what the run shows and hears.
int WithAssetFailures(int status) {
  const std::vector<std::string>& failed = engine::FailedAssetFiles();
  if (failed.empty()) return status;
  std::string files;
  for (const std::string& file : failed)
    files += (files.empty() ? "" : ", ") + file;
  std::cerr << script::CutLongWords(
                   std::to_string(failed.size()) +
                   " asset file(s) could not be loaded (the log says why): " + files)
            << '\n';
  return 2;
}

// The run's binding is the one scripted keys reach while the run lasts.
class CurrentControlsScope {
 public:
  explicit CurrentControlsScope(engine::DeviceControls& controls) {
    engine::SetCurrentDeviceControls(&controls);
  }
  ~CurrentControlsScope() { engine::SetCurrentDeviceControls(nullptr); }
  CurrentControlsScope(const CurrentControlsScope&) = delete;
  CurrentControlsScope& operator=(const CurrentControlsScope&) = delete;
};

// Writes the end of a recording and lets go of the level's save (whose file stays for the next
// launch) before the run's world goes.
struct RecordingEnd {
  ~RecordingEnd() {
    replay::FinishRecording();
    replay::KeepLevelSaves({});
  }
};

// The hero prefab --hero names: the level's spawn point places it instead of its default.
// Returns false, saying why, when the prefab cannot be loaded.
bool ChooseHero(const Options& o) {
  if (!o.hero) return true;
  const std::string name = "Hero" + std::to_string(*o.hero);
  std::shared_ptr<Prefab> prefab = Resources::Load<Prefab>(name);
  if (!prefab) {
    std::cerr << "--hero: the hero prefab " << name << " cannot be loaded\n";
    return false;
  }
  *GlobalPlayerData::Player1Prefab = prefab;
  return true;
}

// Writes the bot run's summary for --report. Returns the exit status: `status`, or 2 when the
// file cannot be written.
int WriteReport(const Options& o, const bot::PlayRecord* record, const bot::Bot* bot, int status) {
  if (o.report.empty() || !record || !bot) return status;
  std::ofstream out(o.report);
  out << bot::PlaySummaryJson(*record, *bot, o.seed) << '\n';
  if (out.flush()) return status;
  std::cerr << script::CutLongWords("--report: " + o.report + " cannot be written") << '\n';
  return 2;
}

// What the run starts from, for a recording of it.
replay::Start RunStart(const Options& o, const std::string& scene) {
  replay::Start start;
  start.seed = o.seed;
  start.scene = scene;
  start.offline = o.offline;
  start.enemies = o.enemies;
  return start;
}

// Where the level in progress is saved: beside the store's file, when the run keeps one.
std::filesystem::path LevelSaveFile(const std::filesystem::path& prefsFile) {
  if (prefsFile.empty() || !engine::CurrentPrefStore().FileProblem().empty()) return {};
  return prefsFile.parent_path() / replay::kLevelSaveName;
}

// Says where the resumed level goes on.
void NoteResumed(engine::Runtime& runtime, const replay::Replay& save) {
  const TimeState& t = runtime.world().time();
  Log::Info("resumed the saved level in " + runtime.world().ActiveScene().name + " at frame " +
            std::to_string(t.frame - save.start.frame) + " of the level");
}

// --resume: plays the saved level again up to where it was left. Returns the exit status to
// stop with, or 0 to go on.
int Resume(engine::Runtime& runtime, const std::filesystem::path& saveFile) {
  if (saveFile.empty()) {
    std::cerr << "--resume: this run keeps no data directory, so no level in progress is saved "
                 "(give --data-dir)\n";
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::exists(saveFile, ec)) {
    std::cerr << "--resume: no level in progress is saved in " << saveFile.parent_path().string()
              << '\n';
    return 2;
  }
  std::string error;
  std::optional<replay::Replay> save = replay::ReadLevelSave(saveFile, error);
  if (!save) {
    std::cerr << script::CutLongWords("--resume: the saved level is refused: " + error) << '\n';
    return 2;
  }
  if (!replay::ResumeLevel(runtime, *save, error)) {
    std::cerr << "--resume: " << error << '\n';
    return 2;
  }
  NoteResumed(runtime, *save);
  return 0;
}

int Run(const Options& o) {
  if (int status = CheckAvailable(o)) return status;
  if (!o.replay.empty()) return replay::RunReplay(o.replay, std::cout, std::cerr);

  script::Script script;
  if (!o.script.empty()) {
    if (std::string error = script::ReadScriptFile(o.script, script); !error.empty()) {
      std::cerr << error << '\n';
      return 2;
    }
  }

  std::string error;
  sim::Settings standIns;
  if (!ReadStandInSettings(o, standIns, error)) {
    std::cerr << error << '\n';
    return 2;
  }

  // A window's driver takes longer to load than the game's first scene: the window opens on a
  // thread of its own meanwhile.
  ControlBinding binding;  // the keys and the pad play the on-screen controls
  CurrentControlsScope currentControls(binding);  // and so do a script's keys
  std::optional<engine::DisplayOpening> opening;
  if (!o.Headless()) {
    bool sized = o.windowSize.size() == 2;
    opening.emplace(binding, sized ? o.windowSize[0] : Application::ScreenWidth(),
                    sized ? o.windowSize[1] : Application::ScreenHeight());
  }

  engine::RunOptions run;
  run.seed = o.seed;
  if (!PrefsFile(o, run.prefsFile, error)) {
    std::cerr << error << '\n';
    return 2;
  }
  engine::Runtime runtime(run);
  World& world = runtime.world();
  if (int status = CheckStore(o)) return status;
  // On the virtual clock each frame waits for the stand-ins' answers due in it, so runs repeat
  // exactly; the windowed game never waits for them.
  sim::Services services(world, standIns, o.Headless());
  if (o.offline) Application::SetInternetReachability(Reachability::NotReachable);
  bot::SetArenaEnemyCount(o.enemies);
  const std::filesystem::path saveFile = LevelSaveFile(run.prefsFile);
  std::unique_ptr<engine::Display> display;  // taken from `opening` when the prompt needs it
  std::string noDisplay;
  if (!o.Headless() && o.windowSize.size() == 2)
    Application::SetScreenSize(o.windowSize[0], o.windowSize[1]);
  // The windowed game asks what to do with a saved level before anything else.
  std::error_code ec;
  bool resume = o.resume;
  std::optional<replay::Replay> save;  // the one the panel offered
  std::string restartIn;               // the saved level's scene, to start it again
  // RESTART LEVEL: the saved level starts afresh, with the saved hero.
  auto restartSaved = [&] {
    if (o.scene.empty()) restartIn = save->start.scene;
    if (!save->start.hero.empty())
      *GlobalPlayerData::Player1Prefab = Resources::Load<Prefab>(save->start.hero);
  };
  if (!resume && !o.Headless() && o.script.empty() && !saveFile.empty() &&
      std::filesystem::exists(saveFile, ec)) {
    display = opening->Take(noDisplay);
    opening.reset();
    std::string refused;
    save = replay::ReadLevelSave(saveFile, refused);
    if (!save) Log::Error("the saved level is refused: " + refused);
    if (display) {
      switch (AskToResume(*display, runtime, save, o.screenshot, o.at.value_or(0))) {
        case ResumePrompt::Choice::None:
          return 0;
        case ResumePrompt::Choice::Resume:
          resume = true;
          break;
        case ResumePrompt::Choice::Restart:
          if (save) restartSaved();
          break;
      }
    }
  }
  // A run that does not take up the saved level throws it away before it can change the store:
  // resuming later would roll the store back to the level's, losing what this run wrote.
  if (!resume && !saveFile.empty() && std::filesystem::remove(saveFile, ec))
    Log::Info("the level in progress saved in " + saveFile.string() +
              " is discarded (--resume goes on with it)");
  RecordingEnd recordingEnd;
  replay::KeepLevelSaves(saveFile);
  if (resume && o.resume) {
    if (const int status = Resume(runtime, saveFile)) return status;
  } else if (resume) {
    // The panel's RESUME. One that cannot be carried out is explained, and the level starts
    // again.
    std::string why;
    resume = replay::ResumeLevel(runtime, *save, why);
    if (resume) {
      NoteResumed(runtime, *save);
    } else {
      std::filesystem::remove(saveFile, ec);
      Log::Error("the saved level cannot be resumed and is discarded: " + why);
      if (ExplainRefusal(*display, runtime, ResumePrompt::Refusal::Diverged, o.screenshot,
                         o.at.value_or(0)) == ResumePrompt::Choice::None)
        return 0;
      restartSaved();
    }
  }
  if (!resume) {
    if (!LoadFirstScene(world, restartIn.empty() ? o.scene : restartIn)) return 2;
    // The first scene's objects wake in its first frame, so the choice of level is checked and
    // stored before anything reads it.
    if (std::string why = CheckLevelChoice(o, world); !why.empty()) {
      std::cerr << why << '\n';
      return 2;
    }
    if (o.mode) Prefs::SetInt(PrefKeys::whichmode, *o.mode);
    if (o.level) Prefs::SetInt(PrefKeys::selectedlevel, *o.level);
    if (!ChooseHero(o)) return 2;
  }
  Ref<bot::Bot> bot;
  Ref<bot::PlayRecord> record;
  Ref<bot::MenuBot> menuBot;
  if (o.autoplay && o.scene.empty() && !resume) {
    // From the start scene the bot goes through the menus and on through the campaign.
    menuBot = bot::StartMenuBot();
    menuBot->quitWhenDone = o.script.empty();
  } else if (o.autoplay) {
    bot = bot::StartBot();
    if (!o.report.empty()) record = bot::StartPlayRecord();
    // With a script, the script decides when the run ends.
    bot->quitWhenDone = o.script.empty();
  }
  if (!o.record.empty() && !replay::StartRecording(o.record, RunStart(o, o.scene), error)) {
    std::cerr << "--record: " << error << '\n';
    return 2;
  }
  // A run whose first scene plays a level saves it from the start.
  if (!resume && replay::IsLevelScene(world.ActiveScene().name))
    replay::StartLevelSave(RunStart(o, world.ActiveScene().name));

  RunStats stats;
  bool firstFrameRun = false;
  if (!o.Headless()) {
    // The window the prompt took, or the one still opening.
    auto takeDisplay = [&](std::string& why) {
      if (display || !opening) {
        why = noDisplay;
        return std::move(display);
      }
      return opening->Take(why);
    };
    std::string why;
    if (o.windowSize.size() == 2) Application::SetScreenSize(o.windowSize[0], o.windowSize[1]);
    if (std::optional<int> windowed = RunWindowed(
            takeDisplay, runtime, o, o.script.empty() ? nullptr : &script, stats, why)) {
      int status = *windowed;
      if (!o.script.empty()) status = WithAssetFailures(status);
      if (o.stats) stats.Print(std::cout, world.time().gameTime);
      return WriteReport(o, record.Get(), bot.Get(), status);
    }
    firstFrameRun = true;
    std::cerr << why << "; the game runs headless\n";
    if (!o.screenshot.empty()) return 2;
  }

  const double frameLength = 1.0 / o.fps;
  auto frame = [&] {
    // The window applies the binding after its events; headless, the script's keys are the
    // only ones it hears.
    binding.Apply();
    auto began = RunStats::Clock::now();
    replay::NoteFrameLength(frameLength);
    runtime.Frame(frameLength);
    stats.FrameDone(began, RunStats::Clock::now() - began);
  };

  if (!firstFrameRun) frame();
  int status = 0;
  if (!o.script.empty()) {
    script::ScriptRunner runner(frame, frameLength);
    script::Outcome outcome = runner.Execute(script);
    if (outcome.status != 0) std::cerr << outcome.message << '\n';
    status = outcome.status;
  } else {
    while (!Application::QuitRequested() &&
           (menuBot || world.time().realTime + 1e-9 < kHeadlessLimitSeconds))
      frame();
    if (menuBot && menuBot->gaveUp) status = 1;
    if (bot && !bot->LevelSeen()) {
      std::cerr << "bot: no level started in " << world.time().realTime
                << " s of clock time; the bot had nothing to play\n";
      status = 1;
    }
  }
  status = WithAssetFailures(status);
  if (o.stats) stats.Print(std::cout, world.time().gameTime);
  return WriteReport(o, record.Get(), bot.Get(), status);
}

}  // namespace

int GameMain(int argc, char** argv) {
  CommandLine line = ReadCommandLine(argc, argv);
  std::cout << line.out;
  std::cerr << script::CutLongWords(line.err);
  if (!line.options) return line.status;
  return Run(*line.options);
}

}  // namespace kl::app
