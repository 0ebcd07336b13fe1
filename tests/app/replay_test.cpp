// Recording a run and playing it back: a bot's level replays to the same state through the
// slow motion of the last hit and the cut-scene load; a changed input is caught at the first
// checkpoint after it, naming what differs; files that are not replays of this build are
// refused; the settings' switch records the next level the game loads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lib/first_scene.h"
#include "app/lib/game_main.h"
#include "app/lib/replay/recorder.h"
#include "app/lib/replay/replay_run.h"
#include "engine/core/runtime.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using kl::test::FreshTempPath;
using kl::test::Ran;
using kl::test::RunGameMain;

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

void Write(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const std::string& line : lines)
    out << line << '\n';
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The last level of the first mode: the bot clears it, the last hit slows time, and the
// cut-scene loads.
class RecordedLevel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    file_ = new fs::path(FreshTempPath("level19.klr"));
    recorded_ = new Ran(RunGameMain({"--headless", "--autoplay", "--scene", "Game", "--mode", "1",
                                     "--level", "19", "--record", file_->string()}));
  }
  static void TearDownTestSuite() {
    fs::remove(*file_);
    delete file_;
    delete recorded_;
  }
  static fs::path* file_;
  static Ran* recorded_;
};
fs::path* RecordedLevel::file_ = nullptr;
Ran* RecordedLevel::recorded_ = nullptr;

TEST_F(RecordedLevel, ReplaysToTheSameFinalStateAcrossSlowMotionAndASceneLoad) {
  ASSERT_EQ(recorded_->status, 0) << recorded_->err;
  const std::vector<std::string> lines = Lines(*file_);
  // The checkpoints saw the slow motion and the load of the cut-scene.
  EXPECT_TRUE(Has(lines, "s \"clock.timeScale\" 0.200000003"));
  EXPECT_TRUE(Has(lines, "s \"scene\" AnimationScene"));
  Ran replayed = RunGameMain({"--replay", file_->string()});
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("checkpoints matched, final state hash "), std::string::npos)
      << replayed.out;
}

TEST_F(RecordedLevel, AChangedInputIsReportedAtTheNextCheckpointNamingWhatDiffers) {
  ASSERT_EQ(recorded_->status, 0) << recorded_->err;
  std::vector<std::string> lines = Lines(*file_);
  // The first joystick drag after the first checkpoint points the other way.
  int frame = 0;
  bool afterCheckpoint = false;
  int changedAt = 0;
  int expectedAt = 0;
  for (std::string& line : lines) {
    if (line.starts_with("f ")) frame = std::stoi(line.substr(2));
    if (line.starts_with("c ")) {
      if (changedAt && !expectedAt) expectedAt = frame;
      afterCheckpoint = true;
    }
    if (afterCheckpoint && !changedAt && line.starts_with("p m 50 ")) {
      line = "p m 50 180 -1820";
      changedAt = frame;
    }
  }
  ASSERT_GT(expectedAt, changedAt);
  const fs::path changed = FreshTempPath("changed.klr");
  Write(changed, lines);
  Ran replayed = RunGameMain({"--replay", changed.string()});
  fs::remove(changed);
  EXPECT_EQ(replayed.status, 1);
  EXPECT_NE(replayed.err.find("replay diverged at frame " + std::to_string(expectedAt) + " "),
            std::string::npos)
      << replayed.err;
  EXPECT_NE(replayed.err.find("\n  Hero1.position: recorded "), std::string::npos) << replayed.err;
}

TEST_F(RecordedLevel, FilesThatAreNotReplaysOfThisBuildAreRefused) {
  ASSERT_EQ(recorded_->status, 0) << recorded_->err;
  const std::vector<std::string> lines = Lines(*file_);
  auto with = [&](size_t at, const std::string& line) {
    std::vector<std::string> copy = lines;
    copy[at] = line;
    return copy;
  };
  std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<long>(lines.size() / 2));
  while (!cut.back().starts_with("f "))
    cut.pop_back();
  struct Case {
    std::string name;
    std::vector<std::string> lines;  // empty: no file at all
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"missing", {}, 2, "cannot be read"},
      {"foreign", {"{\"some\": \"json\"}"}, 2, "not a replay of this game"},
      {"format", with(0, "knucklelane-replay 9"), 2, "replay format 9"},
      {"build", with(1, "build 0.0.1"), 2, "recorded by build 0.0.1, this is build"},
      {"state", with(2, "state 7"), 2, "state version 7"},
      {"damaged", with(lines.size() - 3, "p z 50 1 1"), 2, "expected d, m or u"},
      // A recording whose run was killed replays up to its last frame line.
      {"cut short", cut, 0, "the recording has no end"},
  };
  for (const Case& c : cases) {
    const fs::path file = FreshTempPath(c.name + ".klr");
    if (!c.lines.empty()) Write(file, c.lines);
    Ran replayed = RunGameMain({"--replay", file.string()});
    fs::remove(file);
    EXPECT_EQ(replayed.status, c.status) << c.name << ": " << replayed.err;
    EXPECT_NE((replayed.out + replayed.err).find(c.says), std::string::npos)
        << c.name << ": " << replayed.out << replayed.err;
  }
}

TEST(RecordedHero, TheChosenHeroIsPartOfTheRecording) {
  const fs::path file = FreshTempPath("hero.klr");
  const fs::path script = FreshTempPath("hero.kls");
  Write(script, {"wait 3"});
  Ran recorded =
      RunGameMain({"--headless", "--autoplay", "--scene", "Game", "--mode", "1", "--level", "0",
                   "--hero", "3", "--script", script.string(), "--record", file.string()});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_TRUE(Has(Lines(file), "hero \"Hero3\""));
  Ran replayed = RunGameMain({"--replay", file.string()});
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  fs::remove(file);
  fs::remove(script);
}

// The start scene checks the cloud client, reads the Android preference plug-in and loads ads:
// the replay has the same stand-ins answering, so it takes the recorded run's way. (Each run's
// log starts afresh.)
TEST(RecordedStart, TheServicesAnswerTheReplayAsTheyAnsweredTheRecording) {
  const fs::path file = FreshTempPath("start.klr");
  const fs::path script = FreshTempPath("start.kls");
  Write(script, {"wait 5"});
  const char* loaded[] = {"App open ad loaded", "Rewarded ad loaded !!"};
  const char* missing[] = {"no cloud client", "no preference plug-in"};
  Ran recorded =
      RunGameMain({"--headless", "--script", script.string(), "--record", file.string()});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  for (const char* line : loaded)
    ASSERT_TRUE(kl::Log::Contains(line)) << line;
  Ran replayed = RunGameMain({"--replay", file.string()});
  fs::remove(file);
  fs::remove(script);
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  for (const char* line : loaded)
    EXPECT_TRUE(kl::Log::Contains(line)) << line;
  for (const char* line : missing)
    EXPECT_FALSE(kl::Log::Contains(line)) << line;
}

TEST(RecordNextLevel, RecordsFromTheNextLevelLoadAndReplays) {
  const fs::path file = FreshTempPath("next_level.klr");
  {
    kl::engine::RunOptions options;
    options.echoLog = false;
    kl::engine::Runtime runtime(options);
    ASSERT_TRUE(kl::app::LoadFirstScene(runtime.world(), "Start"));
    for (int i = 0; i < 10; ++i)
      runtime.Frame(1.0 / 60);
    ASSERT_TRUE(kl::replay::RecordNextLevel(file.string()));
    EXPECT_FALSE(fs::exists(file));
    kl::Prefs::SetInt("whichmode", 1);
    kl::SceneManager::LoadScene("Game");
    for (int i = 0; i < 200; ++i)
      runtime.Frame(1.0 / 60);
    EXPECT_TRUE(kl::replay::Recording());
    kl::replay::FinishRecording();
  }
  const std::vector<std::string> lines = Lines(file);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_TRUE(Has(lines, "scene \"Game\""));
  std::ostringstream out, err;
  EXPECT_EQ(kl::replay::RunReplay(file.string(), out, err), 0) << err.str();
  fs::remove(file);
}

}  // namespace
