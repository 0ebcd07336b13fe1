// The game binary's command line, where its preference store lives, and whole runs of the
// binary's entry point: exit statuses, --stats and a store kept between runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/lib/data_dir.h"
#include "app/lib/game_main.h"
#include "app/lib/options.h"
#include "engine/scene/build_settings.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/picture.h"
#include "support/child_process.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using kl::app::CommandLine;
using kl::test::FreshTempPath;
using kl::test::Ran;
using kl::test::RunGameMain;

// The program name goes in first because argv[0] is not an option. args is a copy, so the caller's
// list stays as it was. argv gets no closing null pointer, so the count passed below is the only
// end the reader is given.
CommandLine Read(std::vector<std::string> args) {
  args.insert(args.begin(), "knucklelane");
  std::vector<const char*> argv;
  // The loop must go by reference: argv keeps pointers into the strings of args, and a by-value
  // copy would leave them dangling. For the same reason the insertion above comes before any
  // pointer is taken.
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  return kl::app::ReadCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is handed out. The name matters to callers: a failing script is reported under it, as
// in "fails.kls:1: ...".
std::string WriteScript(const std::string& name, const std::string& text) {
  fs::path p = FreshTempPath(name + ".kls");
  std::ofstream(p) << text;
  return p.string();
}

TEST(CommandLineTest, OptionsAreReadIntoTheRunsSettings) {
  CommandLine line =
      Read({"--script", "a.kls", "--scene", "Arena", "--mode", "2", "--level", "7", "--seed", "42",
            "--fps", "30", "--data-dir", "d", "--offline", "--stats", "--enemies", "50"});
  // The assertion stops the test here, since the next line dereferences the options, which stay
  // empty when the arguments are refused.
  ASSERT_TRUE(line.options) << line.err;
  const kl::app::Options& o = *line.options;
  EXPECT_EQ(o.script, "a.kls");
  EXPECT_EQ(o.scene, "Arena");
  EXPECT_EQ(o.mode, 2);
  EXPECT_EQ(o.level, 7);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_TRUE(o.offline && o.stats);
  EXPECT_EQ(o.enemies, 50);
  // No --headless was given: a script by itself makes the run headless. Below, --window overrides
  // that, and a bare command line is not headless either.
  EXPECT_TRUE(o.Headless());

  EXPECT_FALSE(Read({"--script", "a.kls", "--window"}).options->Headless());
  EXPECT_FALSE(Read({}).options->Headless());
  EXPECT_EQ(Read({}).options->fps, 60);
  EXPECT_EQ(Read({}).options->seed, 1u);
  EXPECT_EQ(Read({"--screenshot", "a.png", "--at", "2.5"}).options->at, 2.5);
}

// Each refused command line leaves the options empty, gives status 2 and names the culprit. The
// numeric rows sit at or past the edges: levels run from 0 to 59, so 60 is the first one refused,
// and --enemies takes 0 to 1000, so -1 and 1001 fail. A screenshot without a time is answered with
// the option that is lacking, --at.
TEST(CommandLineTest, MistakesExitWithStatusTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "fast"}, "--fps"},
      {{"--headless", "--window"}, "excludes"},
      {{"--screenshot", "a.png"}, "--at"},
      {{"--mode", "-1"}, "--mode"},
      {{"--mode", "0"}, "--mode"},
      {{"--mode", "7"}, "--mode"},
      {{"--level", "-1"}, "--level"},
      {{"--level", "60"}, "--level"},
      {{"--level", "999"}, "--level"},
      {{"--enemies", "-1"}, "--enemies"},
      {{"--enemies", "1001"}, "--enemies"},
      {{"--remote-config", "/nonexistent/remote.json"}, "/nonexistent/remote.json"},
      {{"--bogus"}, "--bogus"},
  };
  for (const Case& c : cases) {
    CommandLine line = Read(c.args);
    EXPECT_FALSE(line.options) << c.args[0];
    EXPECT_EQ(line.status, 2) << c.args[0];
    EXPECT_NE(line.err.find(c.says), std::string::npos) << line.err;
  }
}

TEST(CommandLineTest, HelpAndVersionPrintAndExitWithZero) {
  CommandLine help = Read({"--help"});
  // Help is no mistake, yet it leaves the options empty as one does: a caller must look at the
  // status, 0 here and 2 there, to tell them apart. The text goes to out instead of err.
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.status, 0);
  for (const char* part :
       {"--data-dir", "--screenshot", "--remote-config", "10 minutes", "Exit status", "0 to 1000"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  CommandLine version = Read({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("knucklelane ") + KL_VERSION + "\n");
}

// Points the user's data directories (XDG_DATA_HOME, HOME) at temporary ones and hides any
// display, so runs stay headless.
class GameRunTest : public ::testing::Test {
 protected:
  // The old values are recorded before anything is changed. They are copied into strings because
  // the pointer from getenv may not survive the setenv calls that follow.
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME", "DISPLAY", "WAYLAND_DISPLAY"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  // The environment belongs to the whole process, so without this the temporary directories and
  // the hidden display would carry over into later tests.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  fs::path xdg = FreshTempPath("run-xdg");
  fs::path home = FreshTempPath("run-home");

 private:
  // An empty optional marks a variable that was not set at all, which TearDown must unset; one set
  // to an empty string is put back as such.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The order of choice is the data directory given, then no file at all for a script, then
// XDG_DATA_HOME, then HOME. The steps share one Options and change it as they go, so their order
// matters.
TEST_F(GameRunTest, ThePreferenceStoreLivesInTheDataDirectory) {
  kl::app::Options o;
  fs::path file;
  std::string error;

  // The test never makes "nested" itself, so finding it afterwards shows that PrefsFile creates
  // the directory it names.
  fs::path dir = FreshTempPath("data") / "nested";
  o.dataDir = dir.string();
  ASSERT_TRUE(kl::app::PrefsFile(o, file, error)) << error;
  EXPECT_EQ(file, dir / "prefs.db");
  EXPECT_TRUE(fs::is_directory(dir));

  fs::path notDir = FreshTempPath("plain-file");
  std::ofstream(notDir) << "x";
  o.dataDir = notDir.string();
  EXPECT_FALSE(kl::app::PrefsFile(o, file, error));
  EXPECT_NE(error.find("--data-dir: " + notDir.string()), std::string::npos) << error;

  // Success with an empty path means a run without a store file: a script starts fresh unless it
  // is given a data directory.
  o.dataDir.clear();
  o.script = "a.kls";
  ASSERT_TRUE(kl::app::PrefsFile(o, file, error));
  EXPECT_TRUE(file.empty());

  o.script.clear();
  ASSERT_TRUE(kl::app::PrefsFile(o, file, error));
  EXPECT_EQ(file, xdg / "knucklelane" / "prefs.db");
  // Dropping the variable forces the fallback to .local/share under HOME. TearDown puts it back
  // from the saved list.
  unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(kl::app::PrefsFile(o, file, error));
  EXPECT_EQ(file, home / ".local/share/knucklelane/prefs.db");
  EXPECT_TRUE(fs::is_directory(home / ".local/share/knucklelane"));
}

// Status 0 is a run that did what was asked, 1 a run that started but failed its script or its
// bot, and 2 one that could not be set up as asked. The rows include an endless device, which has
// no size to check beforehand, and a scene name of 1,048,576 letters, of which the message may
// repeat only 79.
TEST_F(GameRunTest, RunsExitWithTheStatusOfTheirOutcome) {
  // A script begins in frame 1, so waiting one frame brings it to frame 2. The failing script
  // below does not wait and therefore finds 1.
  std::string passes = WriteScript("passes", "wait frames 1\nexpect @ClockSample.frame == 2\n");
  std::string fails = WriteScript("fails", "expect @ClockSample.frame == 5\n");
  // A file one byte past the limit.
  std::string huge = WriteScript("huge", "");
  // 16 << 20 is 16,777,216 bytes, or 16 MiB, and the one added makes the file just too large.
  // Growing the empty file spares the test from writing that much text.
  fs::resize_file(huge, (16 << 20) + 1);
  struct Case {
    std::vector<std::string> args;
    int status;
    // An empty text is found in any output, so rows that leave it empty check the status alone.
    std::string says;
  } cases[] = {
      {{"--script", passes, "--scene", "SampleTiming"}, 0, ""},
      {{"--script", fails, "--scene", "SampleTiming"},
       1,
       "fails.kls:1: expected @ClockSample.frame == 5, found 1"},
      {{"--script", "/nonexistent/x.kls"}, 2, "/nonexistent/x.kls: cannot be read"},
      {{"--script", testing::TempDir()}, 2, ": cannot be read (it is a directory)"},
      {{"--script", "/dev/zero"}, 2, "/dev/zero: cannot be read (larger than 16 MiB)"},
      {{"--script", huge}, 2, "huge.kls: cannot be read (larger than 16 MiB)"},
      {{"--script", passes, "--scene", "Nowhere"}, 2, "--scene: no scene 'Nowhere'"},
      {{"--script", passes, "--scene", "99"}, 2, "(build index 99) cannot be loaded"},
      {{"--autoplay", "--headless", "--scene", "Game", "--mode", "1", "--level", "0"},
       0,
       "bot: level 0 completed"},
      // A level scene plays only the levels it holds, of its own mode.
      {{"--headless", "--scene", "Game", "--mode", "1", "--level", "25"},
       2,
       "--level 25: the scene Game holds levels 0-19 (mode 1)"},
      {{"--headless", "--scene", "Game3", "--mode", "2", "--level", "45"},
       2,
       "--mode 2: the scene Game3 holds levels 40-59 (mode 3); give --mode 3"},
      // What --mode or --level leaves out comes from the store (a script's is fresh).
      {{"--script", passes, "--scene", "Game2", "--mode", "2"},
       2,
       "selectedlevel 0: the scene Game2 holds levels 20-39 (mode 2)"},
      {{"--script", passes, "--scene", "Game2", "--level", "25"}, 2, "whichmode 0: the scene"},
      // A bot with no level to play fails the run instead of idling through it.
      {{"--autoplay", "--headless", "--scene", "SampleTiming"}, 1, "bot: no level started in 600"},
      {{"--headless", "--screenshot", "a.png", "--at", "1"}, 2, "--screenshot: screenshots need a"},
      {{"--window", "--script", passes, "--scene", "SampleTiming"}, 0, "the game runs headless"},
      {{"--script", passes, "--scene", std::string(1 << 20, 'x')},
       2,
       "--scene: no scene '" + std::string(79, 'x') + "\u2026 in the build list"},
  };
  for (const Case& c : cases) {
    Ran r = RunGameMain(c.args);
    // The failure message reads args[1], so each row needs at least two arguments.
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1] << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(GameRunTest, StatsArePrintedAtExit) {
  // The frame the script begins in counts too: 1 + 9 waited gives the 10 frames expected below.
  std::string script = WriteScript("stats", "wait frames 9\n");
  Ran r = RunGameMain({"--script", script, "--scene", "SampleTiming", "--fps", "30", "--stats"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("frames: 10\n"), std::string::npos) << r.out;
  for (const char* figure : {"frame_ms_mean: ", "speedup: ", "startup_ms: ", "peak_rss_mb: "})
    EXPECT_NE(r.out.find(figure), std::string::npos) << figure;
  // The run is headless, so there must be no figure for rendering.
  EXPECT_EQ(r.out.find("render_ms_mean"), std::string::npos);
}

// A windowed run runs its first frame while the window opens; when none opens, the run goes on
// headless from that frame instead of running a first frame again.
TEST_F(GameRunTest, AWindowedRunWithoutAWindowGoesOnHeadlessAfterItsFirstFrame) {
  // In the first frame the sample still holds -1, and one frame later it holds 2. Together with
  // the count of exactly 2 frames below, this shows that the first frame ran once: a repeat would
  // have added a third.
  std::string script = WriteScript("no_window",
                                   "expect @WaitSample.nextFrameAt == -1\n"
                                   "wait frames 1\n"
                                   "expect @WaitSample.nextFrameAt == 2\n");
  Ran r = RunGameMain({"--window", "--script", script, "--scene", "SampleTiming", "--stats"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("the game runs headless"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("frames: 2\n"), std::string::npos) << r.out;
}

TEST_F(GameRunTest, AHeadlessRunWithoutAScriptLastsTenMinutesOfClockTime) {
  Ran r = RunGameMain({"--headless", "--scene", "SampleTiming", "--stats"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Ten minutes at the default 60 frames a second: 10 * 60 * 60 = 36000. The limit is in clock
  // time, so the test need not last that long.
  EXPECT_NE(r.out.find("frames: 36000\n"), std::string::npos) << r.out;
  // With neither a script nor --data-dir, the store goes to the user's data directory, here the
  // temporary one.
  EXPECT_TRUE(fs::exists(xdg / "knucklelane" / "prefs.db"));
}

// The three runs build on each other: the first writes coins, the second finds them in the same
// directory along with the mode from its own --mode 3, and the third, given no directory, must not
// see them.
TEST_F(GameRunTest, AStoreInTheDataDirectoryOutlivesTheRun) {
  fs::path dir = FreshTempPath("kept");
  std::string write = WriteScript("write", "prefs set int coins 5\n");
  std::string read = WriteScript("read", "expect prefs coins == 5\nexpect prefs whichmode == 3\n");
  std::string fresh = WriteScript("fresh", "expect prefs coins absent\n");
  EXPECT_EQ(RunGameMain({"--script", write, "--scene", "SampleTiming", "--data-dir", dir}).status,
            0);
  Ran again =
      RunGameMain({"--script", read, "--scene", "SampleTiming", "--data-dir", dir, "--mode", "3"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(fs::exists(dir / "prefs.db"));
  EXPECT_EQ(RunGameMain({"--script", fresh, "--scene", "SampleTiming"}).status, 0);
  // All three runs had a script, so none may have touched the user's own data directory.
  EXPECT_FALSE(fs::exists(xdg / "knucklelane"));
}

TEST_F(GameRunTest, AStoreThatCannotBeUsedStopsTheRun) {
  std::string script = WriteScript("store", "prefs set int coins 5\n");
  fs::path held = FreshTempPath("held");
  fs::create_directories(held);
  // A separate process holds the store, and it does so until holder goes out of scope at the end
  // of the test. It must therefore stay declared outside the loop.
  kl::test::ChildProcess holder(KL_TEST_TOOLS_DIR "/kl_prefs_writer",
                                {(held / "prefs.db").string()});
  std::string line;
  // Waiting for the child's first line keeps the game from starting before the child has the
  // store; otherwise the two would race for it.
  ASSERT_TRUE(holder.ReadLine(line));
  fs::path unusable = FreshTempPath("unusable");
  // A directory stands where the store file should be, so it cannot be opened as a file.
  fs::create_directories(unusable / "prefs.db");
  struct Case {
    fs::path dir;
    const char* says;
  } cases[] = {
      {held, "in use by another run of the game"},
      {unusable, "--data-dir: the preference store cannot be used"},
  };
  for (const Case& c : cases) {
    Ran r = RunGameMain({"--script", script, "--scene", "SampleTiming", "--data-dir", c.dir});
    EXPECT_EQ(r.status, 2) << c.dir << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// Loads a picture and a sound by name as the game starts, as the hero's portrait does.
class AssetLoadProbe : public kl::Component {
  KL_TYPE(AssetLoadProbe)
  std::string picture;
  std::string sound;
  // The results are dropped on purpose: the component does not react to a failed load, so the
  // status of the run has to come from the loading itself.
  void Start() override {
    kl::Resources::Load<kl::Sprite>(picture);
    kl::Resources::Load<kl::AudioClip>(sound);
  }
  // These names are the keys under which the scene's JSON gives the two values.
  static void Describe(kl::TypeBuilder<AssetLoadProbe>& t) {
    t.Field("picture", &AssetLoadProbe::picture).Field("sound", &AssetLoadProbe::sound);
  }
};
KL_REGISTER(AssetLoadProbe);

// A picture and a sound recipe that cannot be loaded, and ones that can.
class BrokenAssetRunTest : public GameRunTest {
 protected:
  // The base comes first so that the environment is already redirected. The folders must exist
  // before Write is called, and the assets directory is switched last, once its build list and
  // assets are in place. An empty string from UseAssetsDir means success.
  void SetUp() override {
    GameRunTest::SetUp();
    for (const char* folder : {"scenes", "pictures", "sounds"})
      fs::create_directories(assets / folder);
    Write("build.json", R"({"scenes": ["Start"]})");
    Write("pictures/Face.png", "not a picture at all");
    Write("pictures/Plain.json", R"({"width": 1, "height": 1})");
    Write("sounds/Bad.json", R"({"duration": 0.1, "layers": [{"synth": "kazoo"}]})");
    Write("sounds/Good.json", R"({"duration": 0.1, "layers": [{"synth": "tone",
        "frequency": 440, "duration": 0.1}]})");
    ASSERT_EQ(kl::engine::BuildSettings::UseAssetsDir(assets.string()), "");
  }
  // The assets directory is a setting of the process, so it goes back to the real one; later tests
  // would otherwise look for their scenes in the temporary folder.
  void TearDown() override {
    kl::engine::BuildSettings::UseAssetsDir(KL_ASSETS_DIR);
    GameRunTest::TearDown();
  }
  // A stream that cannot open its file reports nothing here, so a name in a folder that was not
  // created would be lost silently.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(assets / name, std::ios::binary) << text;
  }
  fs::path assets = FreshTempPath("assets");
};

// Each of the first two rows breaks one asset and keeps the other good, so the status can be
// traced to that asset. The last row loads two good ones from the same scene, which shows that the
// scene itself is sound. The assets are given by bare name, but the error must name the file, as
// "Face" becomes "pictures/Face.png".
TEST_F(BrokenAssetRunTest, AnAssetThatFailsToLoadFailsTheRun) {
  std::string script = WriteScript("assets", "wait frames 2\n");
  struct Case {
    const char* picture;
    const char* sound;
    int status;
    const char* says;
  } cases[] = {
      {"Face", "Good", 2, "pictures/Face.png"},
      {"Plain", "Bad", 2, "sounds/Bad.json"},
      {"Plain", "Good", 0, ""},
  };
  for (const Case& c : cases) {
    // The scene is rewritten before each run. The names go into the JSON unescaped, so they must
    // hold no quotes or backslashes.
    Write("scenes/Start.json", std::string(R"({"objects": [{"id": 1, "name": "Probe",
        "components": [{"type": "AssetLoadProbe", "picture": ")") +
                                   c.picture + R"(", "sound": ")" + c.sound + R"("}]}]})");
    // No --scene is given: the run starts in Start, the only scene in the build list.
    Ran r = RunGameMain({"--script", script});
    EXPECT_EQ(r.status, c.status) << c.picture << " " << c.sound << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
