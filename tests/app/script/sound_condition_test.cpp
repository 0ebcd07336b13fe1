// The scenario words for sound: `expect sound NAME` looks at the sounds played since the last
// expect, by clip or by source object; `dump` writes what the recorder kept.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/lib/script/script.h"
#include "support/test_world.h"

namespace {

// Two silent sources with different clips let a test tell a match by clip from one by object name.
// Scripts run against the fixture's world, and each wait advances it through the runner's frame
// callback.
class SoundConditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With playOnAwake off, the sounds come from the scripts' own `call` lines, so the messages
    // can list them exactly.
    world.LoadSceneJson(R"({"objects": [
      {"name": "Hero", "components": [{"type": "AudioSource", "clip": "Punch1",
                                       "playOnAwake": false}]},
      {"name": "Shop", "components": [{"type": "AudioSource", "clip": "Coin",
                                       "playOnAwake": false}]}]})");
    world.Frames(1);
  }
  // Each call makes a new runner on the same world. An empty message in the outcome means that the
  // script passed.
  kl::script::Outcome Run(const std::string& text) {
    kl::script::Script script;
    EXPECT_EQ(kl::script::ReadScript(text, "t.kls", script), "");
    kl::script::ScriptRunner runner([this] { world.Frames(1); }, world.FrameLength());
    return runner.Execute(script);
  }

  kl::test::TestWorld world;
};

// An `expect` uses up the sounds heard so far, so Hero must play again before the second one.
// `wait until sound` does not: the Coin it waited for is still there for `expect sound Shop`.
TEST_F(SoundConditionTest, ASoundIsFoundByClipOrSourceUntilTheNextExpect) {
  EXPECT_EQ(Run("call /Hero Play\n"
                "wait frames 1\n"
                "expect sound Punch1\n"
                "call /Hero Play\n"
                "expect sound Hero\n"
                "call /Shop Play\n"
                "wait until sound Coin timeout 1\n"
                "expect sound Shop")
                .message,
            "");

  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"expect sound Punch1",
       "t.kls:1: expected sound Punch1, found no sound since the last expect"},
      {"call /Hero Play\nexpect sound Punch1\nexpect sound Punch1",
       "t.kls:3: expected sound Punch1, found no sound since the last expect"},
      {"call /Shop Play\ncall /Shop Play\nexpect sound Hero",
       "t.kls:3: expected sound Hero, found only Coin from Shop, Coin from Shop"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Run(c.script).message, c.message) << c.script;
}

// ReadScript alone reports these, with no runner made and no frame run.
TEST_F(SoundConditionTest, AMalformedConditionIsRefusedBeforeTheRun) {
  kl::script::Script script;
  EXPECT_EQ(kl::script::ReadScript("expect sound", "t.kls", script),
            "t.kls:1: expect: expected sound NAME");
  EXPECT_EQ(kl::script::ReadScript("expect sound Hit1 Hit2", "t.kls", script),
            "t.kls:1: expect: expected sound NAME");
}

TEST_F(SoundConditionTest, TheDumpListsEverySoundPlayed) {
  std::string file = ::testing::TempDir() + "/kl_sound_dump.json";
  // An ASSERT, because the lines below read the file that this script writes. The wait lets the
  // punch finish, so that its end time is known.
  ASSERT_EQ(Run("call /Hero Play\nwait 0.5\ndump " + file).message, "");
  nlohmann::json sounds = nlohmann::json::parse(std::ifstream(file))["sounds"];
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], "Punch1");
  EXPECT_EQ(sounds[0]["source"], "Hero");
  EXPECT_EQ(sounds[0]["volume"], 1.0);
  EXPECT_TRUE(sounds[0]["endTime"].is_number()) << "a punch is over in half a second";
}

}  // namespace
