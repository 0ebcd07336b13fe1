// The save of the level in progress: a game killed mid-wave resumes with the same enemies,
// health and wave; a save that is damaged, of another build or that does not play as it was
// saved is refused and the store stays as it was; a run that does not resume the save discards
// it; losing the focus writes the save at once, and otherwise it is written once a second.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lib/first_scene.h"
#include "app/lib/replay/level_save.h"
#include "app/lib/replay/resume.h"
#include "app/lib/replay/state_snapshot.h"
#include "app/lib/windowed/resume_prompt.h"
#include "engine/core/runtime.h"
#include "engine/input/input_watch.h"
#include "engine/prefs/pref_store.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui_graphic.h"
#include "support/child_process.h"
#include "support/clicking_display.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using kl::replay::StateSnapshot;
using kl::test::FreshTempPath;
using kl::test::RunGameMain;

using kl::test::ReadWhole;
using kl::test::WriteWhole;

// The state a save holds at its last checkpoint: every checkpoint's changes in turn.
StateSnapshot SavedState(const kl::replay::Replay& save) {
  StateSnapshot state;
  for (const kl::replay::Frame& frame : save.frames)
    if (frame.checkpoint) kl::replay::Apply(state, frame.changed, frame.gone);
  return state;
}

// What the store in `dir` holds, as a run of the game would read it.
std::map<std::string, kl::engine::PrefStore::Value, std::less<>> StoreIn(const fs::path& dir) {
  auto store = kl::engine::PrefStore::Open(dir / "prefs.db");
  return store->Entries();
}

// Removes a test's data folder once the save thread is done with it: a run still alive would
// write its save there meanwhile.
void RemoveSaveDir(const fs::path& dir) {
  kl::replay::KeepLevelSaves({});
  fs::remove_all(dir);
}

// A run in the test process on the store of `dir`, saving its levels there.
struct SavingRun {
  explicit SavingRun(const fs::path& dir) : runtime(Options(dir)) {
    kl::replay::KeepLevelSaves(dir / kl::replay::kLevelSaveName);
  }
  ~SavingRun() { kl::replay::KeepLevelSaves({}); }
  static kl::engine::RunOptions Options(const fs::path& dir) {
    fs::create_directories(dir);
    kl::engine::RunOptions options;
    options.echoLog = false;
    options.prefsFile = dir / "prefs.db";
    return options;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      runtime.Frame(1.0 / 60);
  }
  kl::engine::Runtime runtime;
};

// Runs the built game with `options` and `script` on the store of `dir` until the script's
// first `dump /dev/stdout`: the state it writes (megabytes of it) fills the pipe, which holds
// the game there until it is killed with SIGKILL.
void RunUntilDumpAndKill(const fs::path& dir, std::vector<std::string> options,
                         const std::string& script) {
  const fs::path file = dir.string() + ".kls";
  WriteWhole(file, script);
  options.insert(options.end(), {"--data-dir", dir.string(), "--script", file.string()});
  kl::test::ChildProcess game(KL_TEST_GAME_BINARY, options);
  ASSERT_TRUE(game.Started());
  std::string line;
  ASSERT_TRUE(game.ReadLine(line)) << "the game ended before its script dumped the state";
  const int status = game.Kill();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  fs::remove(file);
}

// Resumes the save in `dir` in the test process and compares the state field by field.
void ExpectResumedAsSaved(const fs::path& dir, const kl::replay::Replay& save) {
  const StateSnapshot saved = SavedState(save);
  SavingRun run(dir);
  std::string error;
  ASSERT_TRUE(kl::replay::ResumeLevel(run.runtime, save, error)) << error;
  const StateSnapshot resumed = kl::replay::TakeSnapshot();
  for (const auto& [name, value] : saved) {
    auto it = resumed.find(name);
    EXPECT_TRUE(it != resumed.end() && it->second == value)
        << name << ": saved " << value << ", resumed "
        << (it == resumed.end() ? "(absent)" : it->second);
  }
  for (const auto& [name, value] : resumed)
    EXPECT_TRUE(saved.contains(name)) << name << " is there only after resuming: " << value;
  // The save goes on from there.
  run.Frames(61);
  kl::replay::WaitForLevelSave();
  std::optional<kl::replay::Replay> later =
      kl::replay::ReadLevelSave(dir / kl::replay::kLevelSaveName, error);
  ASSERT_TRUE(later) << error;
  EXPECT_GT(later->frames.size(), save.frames.size());
}

TEST(KilledMidWave, ResumesWithTheSameEnemiesHealthAndWave) {
  const fs::path dir = FreshTempPath("killed_mid_wave");
  // The last level of the first mode: the bot clears its first wave of six at 22 s of game time
  // and the second at 62 s; the game is held at 30 s.
  RunUntilDumpAndKill(
      dir, {"--headless", "--autoplay", "--scene", "Game", "--mode", "1", "--level", "19"},
      "wait game 30\ndump /dev/stdout\nwait game 600\n");
  std::string error;
  std::optional<kl::replay::Replay> save =
      kl::replay::ReadLevelSave(dir / kl::replay::kLevelSaveName, error);
  ASSERT_TRUE(save) << error;
  const StateSnapshot saved = SavedState(*save);
  // Killed in the second wave, with enemies about.
  ASSERT_EQ(saved.at("Waves.EnemyWaveSystem.currentWave"), "1");
  ASSERT_TRUE(saved.contains("Hero1.HealthSystem.CurrentHp"));
  int enemies = 0;
  for (const auto& [name, value] : saved)
    enemies += name.ends_with(".HealthSystem.CurrentHp") && !name.starts_with("Hero1.");
  ASSERT_GT(enemies, 0);
  ExpectResumedAsSaved(dir, *save);
  RemoveSaveDir(dir);
}

TEST(KilledMidWave, ALevelReachedThroughOtherScenesResumesToo) {
  const fs::path dir = FreshTempPath("killed_after_menus");
  // The bot from the start scene: the menus and the first two levels, each followed by the
  // menu, then 28 s into the third level by 150 s of game time.
  RunUntilDumpAndKill(dir, {"--headless", "--autoplay"},
                      "wait game 150\ndump /dev/stdout\nwait game 600\n");
  std::string error;
  std::optional<kl::replay::Replay> save =
      kl::replay::ReadLevelSave(dir / kl::replay::kLevelSaveName, error);
  ASSERT_TRUE(save) << error;
  ASSERT_GT(save->start.frame, 0) << "the level started after other scenes";
  ASSERT_GT(save->frames.size(), 600u) << "the save holds more than ten seconds of the level";
  ExpectResumedAsSaved(dir, *save);
  RemoveSaveDir(dir);
}

// A save of a few seconds of the first level, made by the game's main with the bot.
fs::path MakeSave(const fs::path& dir) {
  const fs::path script = dir.string() + ".kls";
  WriteWhole(script, "wait 5\n");
  kl::test::Ran ran =
      RunGameMain({"--headless", "--autoplay", "--scene", "Game", "--mode", "1", "--level", "3",
                   "--data-dir", dir.string(), "--script", script.string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  fs::remove(script);
  return dir / kl::replay::kLevelSaveName;
}

// The body's text after the three header lines, with its checksum line made to match.
std::string Resummed(const std::string& save, const std::string& body) {
  std::istringstream in(save);
  std::string magic, build;
  std::getline(in, magic);
  std::getline(in, build);
  return magic + '\n' + build + "\nsum " + kl::replay::HashText(kl::replay::Fnv1a(body)) + '\n' +
         body;
}

std::string BodyOf(const std::string& save) {
  size_t at = 0;
  for (int line = 0; line < 3; ++line)
    at = save.find('\n', at) + 1;
  return save.substr(at);
}

// The save with the bot's first drag of the joystick pointing the other way and the checksum made
// to match: it no longer plays as it was saved. Empty when the save has no such drag.
std::string PlayingOtherwise(const std::string& save) {
  std::string body = BodyOf(save);
  const size_t input = body.find("\np m 50 ");
  if (input == std::string::npos) return "";
  body.replace(input, body.find('\n', input + 1) - input, "\np m 50 180 -1820");
  return Resummed(save, body);
}

TEST(RefusedSave, LeavesTheStoreAsItWasAndSaysWhy) {
  const fs::path dir = FreshTempPath("refused_save");
  const fs::path file = MakeSave(dir);
  const std::string good = ReadWhole(file);
  ASSERT_FALSE(good.empty());
  {
    // The store moves on after the save was written (a coin from elsewhere, say).
    auto store = kl::engine::PrefStore::Open(dir / "prefs.db");
    store->SetInt("coins", 777);
  }
  const auto storeBefore = StoreIn(dir);
  const std::string diverging = PlayingOtherwise(good);
  ASSERT_FALSE(diverging.empty());
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"one byte changed", std::string(good).replace(good.size() / 2, 1, "#"),
       "damaged (its checksum does not match its contents)"},
      {"cut short", good.substr(0, good.size() / 2), "damaged (its checksum"},
      {"another build",
       std::string(good).replace(good.find("build ") + 6, std::string(KL_VERSION).size(), "9.9.9"),
       "saved by another build (build 9.9.9), this is build " KL_VERSION},
      {"another save format", std::string(good).replace(good.find(' ') + 1, 1, "7"),
       "saved in format 7"},
      {"not a save", "knucklelane-replay 1\n", "not a saved level of this game"},
      {"a recording that does not read", Resummed(good, "knucklelane-replay 1\nbogus\n"),
       "damaged (line 2: unknown header line 'bogus')"},
      {"inputs that play differently", diverging,
       "the saved level does not play again as it was saved: replay diverged at frame"},
  };
  for (const Case& c : cases) {
    WriteWhole(file, c.text);
    kl::test::Ran ran = RunGameMain({"--headless", "--resume", "--data-dir", dir.string()});
    EXPECT_EQ(ran.status, 2) << c.name;
    EXPECT_NE(ran.err.find(c.says), std::string::npos) << c.name << ": " << ran.err;
    EXPECT_EQ(StoreIn(dir), storeBefore) << c.name;
  }
  // The sound save resumes, and the store becomes what it was at the saved frame.
  WriteWhole(file, good);
  kl::test::Ran ran = RunGameMain({"--headless", "--resume", "--data-dir", dir.string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("resumed the saved level in Game at frame "), std::string::npos)
      << ran.err;
  EXPECT_FALSE(StoreIn(dir).contains("coins"));
  RemoveSaveDir(dir);
}

TEST(ResumeFromThePanel, PlaysTheSaveAfterThePanelsFrames) {
  const fs::path dir = FreshTempPath("panel_resume");
  const fs::path file = MakeSave(dir);
  std::string error;
  std::optional<kl::replay::Replay> save = kl::replay::ReadLevelSave(file, error);
  ASSERT_TRUE(save) << error;
  SavingRun run(dir);
  kl::test::ClickingDisplay display(kl::Vector2{640, 290});
  ASSERT_EQ(kl::app::AskToResume(display, run.runtime, save, "", 0),
            kl::app::ResumePrompt::Choice::Resume);
  ASSERT_TRUE(kl::replay::ResumeLevel(run.runtime, *save, error)) << error;
  EXPECT_EQ(kl::replay::TakeSnapshot(), SavedState(*save));
  RemoveSaveDir(dir);
}

// The windowed launch's RESUME of a save that does not play as it was saved: the player is told
// why on the refused-save panel, and after OK the saved level starts again.
std::vector<std::string> panelTexts;  // what the resume panel said, round by round
std::string lastScene;                // the active scene at the window's last round

std::unique_ptr<kl::engine::Display> OpenResumeClicker(kl::engine::DeviceControls&, int, int,
                                                       std::string&) {
  // RESUME in the third round, OK (where the refused-save panel has it) in the sixth.
  std::vector<kl::test::ClickingDisplay::Click> clicks = {{3, {640, 290}}, {6, {640, 240}}};
  return std::make_unique<kl::test::ClickingDisplay>(clicks, 30, [] {
    if (auto* prompt = kl::FindObjectOfType<kl::app::ResumePrompt>())
      panelTexts.push_back(prompt->message ? prompt->message->text : "");
    lastScene = kl::SceneManager::ActiveSceneName();
  });
}

TEST(ResumeFromThePanel, ASaveThatPlaysOtherwiseIsExplainedAndTheLevelStartsAgain) {
  const fs::path dir = FreshTempPath("panel_diverged");
  const fs::path file = MakeSave(dir);
  const std::string diverging = PlayingOtherwise(ReadWhole(file));
  ASSERT_FALSE(diverging.empty());
  WriteWhole(file, diverging);
  panelTexts.clear();
  kl::engine::RegisterDisplayOpener(&OpenResumeClicker);
  kl::test::Ran ran = RunGameMain({"--window", "--data-dir", dir.string()});
  kl::engine::RegisterDisplayOpener(nullptr);
  EXPECT_EQ(ran.status, 0) << ran.err;
  ASSERT_FALSE(panelTexts.empty());
  EXPECT_EQ(panelTexts.front(), "Go on where you left it, or start the level again.");
  EXPECT_NE(panelTexts.back().find("no longer plays as it did when it was saved"),
            std::string::npos)
      << panelTexts.back();
  EXPECT_NE(ran.err.find("the saved level cannot be resumed and is discarded: the saved level "
                         "does not play again as it was saved"),
            std::string::npos)
      << ran.err;
  EXPECT_EQ(lastScene, "Game") << "the saved level starts again";
  RemoveSaveDir(dir);
}

TEST(UnresumedSave, IsDiscardedByARunThatDoesNotResumeIt) {
  const fs::path dir = FreshTempPath("unresumed_save");
  const fs::path file = MakeSave(dir);
  ASSERT_TRUE(fs::exists(file));
  const fs::path script = dir.string() + ".kls";
  WriteWhole(script, "prefs set int coins 5\n");
  kl::test::Ran ran = RunGameMain({"--data-dir", dir.string(), "--script", script.string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_NE(ran.err.find("is discarded (--resume goes on with it)"), std::string::npos) << ran.err;
  ran = RunGameMain({"--headless", "--resume", "--data-dir", dir.string()});
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.err.find("--resume: no level in progress is saved in "), std::string::npos)
      << ran.err;
  EXPECT_EQ(std::get<int>(StoreIn(dir).at("coins")), 5);
  fs::remove(script);
  RemoveSaveDir(dir);
}

TEST(LevelSave, IsWrittenOnceASecondAndAtOnceWhenTheFocusIsLost) {
  const fs::path dir = FreshTempPath("focus_save");
  const fs::path file = dir / kl::replay::kLevelSaveName;
  std::string error;
  StateSnapshot saved;
  {
    SavingRun run(dir);
    kl::Prefs::SetInt("whichmode", 1);
    kl::Prefs::SetInt("selectedlevel", 2);
    ASSERT_TRUE(kl::app::LoadFirstScene(run.runtime.world(), "Game"));
    kl::replay::Start start;
    start.scene = "Game";
    kl::replay::StartLevelSave(start);
    run.Frames(90);
    kl::replay::WaitForLevelSave();
    std::optional<kl::replay::Replay> save = kl::replay::ReadLevelSave(file, error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->frames.size(), 60u) << "written at the checkpoint after one second";
    // The first loss of the focus pauses the level; back in focus it stays paused, so no
    // checkpoint falls due on game time any more, and the next loss of the focus is saved too.
    kl::engine::ChangeFocus(false);
    run.Frames(1);
    kl::replay::WaitForLevelSave();
    save = kl::replay::ReadLevelSave(file, error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->frames.size(), 91u);
    kl::engine::ChangeFocus(true);
    run.Frames(10);
    kl::replay::WaitForLevelSave();
    save = kl::replay::ReadLevelSave(file, error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->frames.size(), 91u) << "paused: no second of game time has passed";
    kl::engine::ChangeFocus(false);
    run.Frames(1);
    kl::replay::WaitForLevelSave();
    save = kl::replay::ReadLevelSave(file, error);
    ASSERT_TRUE(save) << error;
    ASSERT_EQ(save->frames.size(), 102u) << "written at the end of the frame the focus was lost";
    EXPECT_TRUE(save->frames.back().checkpoint);
    saved = SavedState(*save);
    EXPECT_EQ(saved.at("clock.timeScale"), "0") << "the level paused on losing the focus";
    kl::engine::ChangeFocus(true);
  }
  // The save resumes into the pause: the focus loss is part of it.
  SavingRun run(dir);
  std::optional<kl::replay::Replay> save = kl::replay::ReadLevelSave(file, error);
  ASSERT_TRUE(save) << error;
  ASSERT_TRUE(kl::replay::ResumeLevel(run.runtime, *save, error)) << error;
  EXPECT_EQ(kl::replay::TakeSnapshot(), saved);
  RemoveSaveDir(dir);
}

}  // namespace
