// Reading and running scenario scripts: lines refused before anything runs, the commands' and
// conditions' effects on a world, failures that name the line, and words other facilities add.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/lib/script/script.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "support/test_world.h"

namespace {

using kl::script::Outcome;

// Stands in for a game component: scripts reach its fields and operations by the names given in
// Describe, and the tests read the results straight from the members.
class ScriptRunProbe : public kl::Component {
  KL_TYPE(ScriptRunProbe)
  int updates = 0;
  int hits = 0;
  int pings = 0;
  kl::Ref<kl::GameObject> aimed;
  void Update() override { ++updates; }
  void Hit(int n) { hits += n; }
  void Ping() { ++pings; }
  void Aim(kl::GameObject* at) { aimed = at; }
  // Lets a script line end the game in the middle of a run, for the test of lines left over after
  // a quit.
  void Quit() { kl::Application::Quit(); }
  static void Describe(kl::TypeBuilder<ScriptRunProbe>& t) {
    t.Field("updates", &ScriptRunProbe::updates)
        .Field("hits", &ScriptRunProbe::hits)
        .Field("pings", &ScriptRunProbe::pings)
        .Field("aimed", &ScriptRunProbe::aimed)
        .Op("Hit", &ScriptRunProbe::Hit)
        .Op("Ping", &ScriptRunProbe::Ping)
        .Op("Aim", &ScriptRunProbe::Aim)
        .Op("Quit", &ScriptRunProbe::Quit);
  }
};
KL_REGISTER(ScriptRunProbe);

// Has a Ping like ScriptRunProbe but no Hit. Beside a probe on the same object it shows that a
// bare operation name reaches both components, while a name qualified with a type reaches only
// that type.
class ScriptRunEcho : public kl::Component {
  KL_TYPE(ScriptRunEcho)
  int pings = 0;
  void Ping() { ++pings; }
  static void Describe(kl::TypeBuilder<ScriptRunEcho>& t) {
    t.Field("pings", &ScriptRunEcho::pings).Op("Ping", &ScriptRunEcho::Ping);
  }
};
KL_REGISTER(ScriptRunEcho);

// Words a facility adds: a command that counts, a condition on that count, a target word that
// finds objects by name, a dump section and a listener of expects.
int g_bumps = 0;
// SetUp does not reset this one, and the listener that raises it stays registered after its test,
// so the test that reads it sets it to 0 first.
int g_expects = 0;
// Registration runs during static initialization, before a test starts, because scripts are
// checked against the known words when read. The && chain stops at the first word refused, leaving
// the later ones unregistered.
[[maybe_unused]] const bool kTestWords =
    kl::script::RegisterCommand(
        "test-bump",
        [](const kl::script::Words& words, std::string& error) -> kl::script::Action {
          // Refusing here, in the reader, turns surplus words into a read error with the line
          // number, before any line of the script runs.
          if (!words.empty()) {
            error = "takes nothing";
            return {};
          }
          // The count goes up when the line runs, not when it is read. Each bump also advances one
          // frame, which the test sees in the frame count.
          return [](kl::script::Run& run) -> std::optional<kl::script::Failure> {
            ++g_bumps;
            run.AdvanceFrames(1);
            return std::nullopt;
          };
        }) &&
    kl::script::RegisterCondition(
        "test-bumps",
        [](const kl::script::Words& words, std::string&) -> kl::script::Condition {
          // The wanted number is parsed once at reading, while g_bumps is looked up at each check,
          // so the condition sees bumps made by earlier lines of the same script. It needs one
          // numeric word: at() and stoi throw otherwise.
          int want = std::stoi(words.at(0));
          return [want] { return kl::script::Check{g_bumps == want, std::to_string(g_bumps)}; };
        }) &&
    kl::script::RegisterTarget(
        "test-named",
        [](const std::string& name) -> kl::Object* { return kl::GameObject::Find(name); }) &&
    kl::script::RegisterDumpSection("testSection", [] { return std::string(R"({"bumps": 1})"); });

// Each test gets its own TestWorld with a small scene, and its scripts run against that world.
// Successive Run calls within a test share it, so the changes of one script are there for the
// next.
class ScriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bumps = 0;
    // A and B share the tag Box and both hold a probe, for targets with several matches. Only A
    // has the echo, and C has no components, for calls that find no receiver.
    world.LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "A", "tag": "Box",
       "components": [{"type": "ScriptRunProbe"}, {"type": "ScriptRunEcho"}]},
      {"id": 2, "name": "B", "tag": "Box", "components": [{"type": "ScriptRunProbe"}]},
      {"id": 3, "name": "C"}
    ]})");
    // Leaves the frame count and each probe's updates at 1, the starting point for the numbers
    // expected in the tests below.
    world.Frames(1);
  }

  // Reads the script, expecting no error, then executes it with a callback that moves the world
  // one frame. The runner also gets the world's frame length, which it needs to turn seconds into
  // frames.
  Outcome Run(const std::string& text) {
    kl::script::Script script;
    std::string error = kl::script::ReadScript(text, "t.kls", script);
    EXPECT_EQ(error, "");
    kl::script::ScriptRunner runner([this] { world.Frames(1); }, world.FrameLength());
    return runner.Execute(script);
  }
  // Only reads and never executes, so a message returned here was found before any line could
  // touch the world.
  std::string ReadError(const std::string& text) {
    kl::script::Script script;
    return kl::script::ReadScript(text, "t.kls", script);
  }
  // Both the object and its probe must exist, since neither pointer is checked: /A and /B qualify,
  // /C does not.
  ScriptRunProbe& Probe(const char* path) {
    return *world.world().FindByPath(path)->GetComponent<ScriptRunProbe>();
  }

  kl::test::TestWorld world;
};

TEST_F(ScriptRunTest, MalformedLinesAreRefusedWithTheirLineAndReason) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"# comment\n\nwait 1\njump 3", "t.kls:4: unknown command 'jump'"},
      {"expect log \"open", "t.kls:1: the quote at column 12 is not closed"},
      {"wait", "t.kls:1: wait: expected wait S, wait game S, wait frames N or wait until"},
      {"wait -1", "t.kls:1: wait: expected a number of seconds, found '-1'"},
      {"wait 1e9",
       "t.kls:1: wait: '1e9' seconds is longer than one command may wait (at most 1000000)"},
      {"wait game 1e300",
       "t.kls:1: wait: '1e300' seconds is longer than one command may wait (at most 1000000)"},
      {"wait until prefs coins == 1 timeout 1e300",
       "t.kls:1: wait: '1e300' seconds is longer than one command may wait (at most 1000000)"},
      {"wait game 1 timeout 1000001",
       "t.kls:1: wait: '1000001' seconds is longer than one command may wait (at most 1000000)"},
      {"wait frames 2.5", "t.kls:1: wait: expected wait frames N"},
      {"move 1 0 1e30", "t.kls:1: move: expected move X Y [SECONDS]"},
      {"wait until", "t.kls:1: wait: expected a condition"},
      {"wait until @Nope.x == 1", "t.kls:1: wait: no component type 'Nope'"},
      {"wait until prefs coins == 1 timeout 0",
       "t.kls:1: wait: expected a number of seconds after timeout, found '0'"},
      {"expect @ScriptRunProbe.hits ~ 1",
       "t.kls:1: expect: expected one of == != < <= > >=, found '~'"},
      {"expect @ScriptRunProbe.hits == 1 2",
       "t.kls:1: expect: expected TARGET OP VALUE, found '@ScriptRunProbe.hits == 1 2'"},
      {"expect sky blue", "t.kls:1: expect: unknown condition 'sky'"},
      {"expect count /A == 1", "t.kls:1: expect: count takes #Tag or @Type, found '/A'"},
      {"expect prefs coins",
       "t.kls:1: expect: expected prefs KEY OP VALUE, prefs KEY absent or "
       "prefs KEY present"},
      {"call @ScriptRunProbe Nope.Hit", "t.kls:1: call: no component type 'Nope'"},
      {"call @ScriptRunProbe ScriptRunProbe.Fly",
       "t.kls:1: call: ScriptRunProbe has no operation 'Fly'"},
      {"set @ScriptRunProbe.hits", "t.kls:1: set: expected set TARGET.field VALUE"},
      {"prefs set int coins many", "t.kls:1: prefs: expected a whole number, found 'many'"},
      {"prefs set bool on 1", "t.kls:1: prefs: expected int, float or text, found 'bool'"},
      {"prefs set float volume 1e39",
       "t.kls:1: prefs: expected a finite number a float holds, found '1e39'"},
      {"key down Banana", "t.kls:1: key: unknown key 'Banana'"},
      {"clock utc noon",
       "t.kls:1: clock: expected a UTC time such as 2024-05-01T12:00:00Z, from 1677-09-22 to "
       "2262-04-11, found 'noon'"},
      {"clock utc 6679-01-01",
       "t.kls:1: clock: expected a UTC time such as 2024-05-01T12:00:00Z, from 1677-09-22 to "
       "2262-04-11, found '6679-01-01'"},
      {"clock shift 5",
       "t.kls:1: clock: expected a duration such as 8h, -30m, 59s or 1.5s, of at most 292 years, "
       "found '5'"},
      {"clock shift -110000d",
       "t.kls:1: clock: expected a duration such as 8h, -30m, 59s or 1.5s, of at most 292 years, "
       "found '-110000d'"},
      {"net sideways", "t.kls:1: net: expected net offline or net online"},
      {"focus maybe", "t.kls:1: focus: expected focus lost or focus gained"},
      {"scene go Game", "t.kls:1: scene: expected scene load NAME|INDEX"},
      {"dump", "t.kls:1: dump: expected dump FILE"},
      {"test-bump now", "t.kls:1: test-bump: takes nothing"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadError(c.script), c.error) << c.script;
  // A word of 1048576 digits must not flood the message: it is cut to its first 79 characters and
  // an ellipsis.
  EXPECT_EQ(
      ReadError("wait " + std::string(1 << 20, '9')),
      "t.kls:1: wait: expected a number of seconds, found '" + std::string(79, '9') + "\u2026");
}

// Each row states how many frames its wait takes. At 60 frames a second 0.5 s is 30 frames, and
// 0.01 s, less than one frame, still takes a whole one.
TEST_F(ScriptRunTest, WaitsAdvanceTheVirtualClock) {
  struct Case {
    const char* script;
    int frames;
  } cases[] = {
      {"wait until @ScriptRunProbe.updates >= 5", 4},  // one Update so far
      {"wait until @ScriptRunProbe.updates >= 5", 0},
      {"wait 0.5", 30},
      {"wait 0.01", 1},
      {"wait 0", 0},
      {"wait frames 7", 7},
      {"wait game 0.25", 15},
  };
  // The rows share one world, so their order matters: the first raises updates from 1 to 5 in four
  // frames, and the same condition then holds at once and costs none.
  for (const Case& c : cases) {
    int before = kl::Time::FrameCount();
    EXPECT_EQ(Run(c.script).status, 0) << c.script;
    EXPECT_EQ(kl::Time::FrameCount() - before, c.frames) << c.script;
  }
  // Game time now runs at half speed while plain waits ignore the scale: 0.25 s of game time takes
  // 30 frames and 0.25 s of plain time 15.
  kl::Time::SetTimeScale(0.5f);
  int before = kl::Time::FrameCount();
  EXPECT_EQ(Run("wait game 0.25\nwait 0.25").status, 0);
  EXPECT_EQ(kl::Time::FrameCount() - before, 30 + 15);
}

TEST_F(ScriptRunTest, WaitsThatRunOutFailWithWhatWasFound) {
  // The 32 is one update from SetUp, one from the first wait and 30 during the half-second
  // timeout.
  Outcome o = Run("wait frames 1\nwait until @ScriptRunProbe.updates >= 100 timeout 0.5");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.message, "t.kls:2: expected @ScriptRunProbe.updates >= 100 within 0.5 s, found 32");

  // With the scale at 0 game time stands still, so only the timeout can end this wait.
  kl::Time::SetTimeScale(0);
  o = Run("wait game 1 timeout 2");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.message, "t.kls:1: expected 1 s of game time within 2 s, found 0 s (time scale 0)");
}

TEST_F(ScriptRunTest, AClockMovedPastWhatItHoldsStopsTheRun) {
  // Each line is valid by itself, so reading accepts the script; only the sum, 1 May 2262, lies
  // past the last time the clock holds. That ends the run with status 2, where an unmet
  // expectation gives 1.
  Outcome o = Run("clock utc 2262-04-01\nclock shift 30d\nwait frames 1");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.message,
            "t.kls:2: expected the device clock moved by 30d to stay within 1677-09-22 to "
            "2262-04-11, found a time outside it");
}

TEST_F(ScriptRunTest, CallsReachEveryMatchAndMessagesEveryReceiver) {
  // The last call selects objects by their echo but names the probe's operation, so it reaches the
  // probe on A alone. A ends with 2 + 5 = 7 hits and B with 2.
  EXPECT_EQ(Run("call #Box ScriptRunProbe.Hit 2\n"
                "call /A Ping\n"
                "call /B ScriptRunProbe.Aim /C\n"
                "call @ScriptRunEcho ScriptRunProbe.Hit 5")
                .status,
            0);
  EXPECT_EQ(Probe("/A").hits, 7);
  EXPECT_EQ(Probe("/B").hits, 2);
  // Ping is called without a type, so both components on A receive it, once each, and B, not
  // addressed, gets none.
  EXPECT_EQ(Probe("/A").pings, 1);
  EXPECT_EQ(world.world().FindByPath("/A")->GetComponent<ScriptRunEcho>()->pings, 1);
  EXPECT_EQ(Probe("/B").pings, 0);
  EXPECT_EQ(Probe("/B").aimed.Get(), world.world().FindByPath("/C"));

  // A call that reaches nothing is a failure rather than a silent pass, whether the object lacks
  // the operation, as here, or the target matches no object, as below.
  Outcome o = Run("call /C Ping");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.message,
            "t.kls:1: expected Ping on /C, found no component with that operation on 'C'");
  o = Run("call #Crate ScriptRunProbe.Hit 1");
  EXPECT_EQ(o.message,
            "t.kls:1: expected ScriptRunProbe.Hit on #Crate, found no active object "
            "tagged Crate");
}

TEST_F(ScriptRunTest, ExpectationsPassOrStopTheRunAtTheirLine) {
  // 0.5 is exact in binary, so the stored float equals the script's 0.5 without any tolerance.
  kl::Prefs::SetFloat("volume", 0.5f);
  kl::Prefs::SetInt("coins", 3);
  // Order matters: once B is switched off, the count of #Box drops from 2 to 1, because inactive
  // objects are not counted. A missing preference compares equal to both 0 and the empty text, so
  // only absent tells it from a stored default.
  Outcome ok =
      Run("set #Box@ScriptRunProbe.hits 4\n"
          "expect #Box@ScriptRunProbe.hits == 4\n"
          "expect count #Box == 2\n"
          "expect count @ScriptRunProbe >= 2\n"
          "expect active /A\n"
          "set /B.active false\n"
          "expect inactive /B\n"
          "expect count #Box == 1\n"
          "expect prefs volume == 0.5\n"
          "expect prefs volume > 0\n"
          "expect prefs coins != 4\n"
          "expect prefs missing == 0\n"
          "expect prefs missing == \"\"\n"
          "expect prefs missing absent\n"
          "expect scene Test\n"
          "expect test-named A.active == true");
  EXPECT_EQ(ok.status, 0) << ok.message;

  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"\nexpect /A@ScriptRunProbe.hits == 5",
       "t.kls:2: expected /A@ScriptRunProbe.hits == 5, "
       "found 4"},
      {"set /B.active true\nexpect #Box@ScriptRunProbe.hits > 4",
       "t.kls:2: expected #Box@ScriptRunProbe.hits > 4, found 4 at /A@ScriptRunProbe.hits"},
      {"expect /Gone.active == true",
       "t.kls:1: expected /Gone.active == true, found no object at "
       "/Gone"},
      {"expect inactive /A", "t.kls:1: expected inactive /A, found /A active"},
      {"expect prefs coins == 4", "t.kls:1: expected prefs coins == 4, found 3"},
      {"expect prefs coins == three",
       "t.kls:1: expected prefs coins == three, found 3, a number, not 'three'"},
      {"expect prefs missing > 0", "t.kls:1: expected prefs missing > 0, found 0 (absent)"},
      {"expect prefs coins absent", "t.kls:1: expected prefs coins absent, found it is present"},
      {"expect scene Game", "t.kls:1: expected scene Game, found scene Test (build index -1)"},
      {"expect log \"never written\"",
       "t.kls:1: expected log \"never written\", found no log lines"},
      {"expect test-named Nobody.active == true",
       "t.kls:1: expected test-named Nobody.active == true, found no test-named Nobody"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Run(c.script).message, c.message) << c.script;
}

TEST_F(ScriptRunTest, ScenesLoadAtOnceBetweenFrames) {
  // The new scene is current, and the old objects gone, with no wait in between. Its own objects
  // start in the following frame: SetUp ran frame 1, so Arrival starts in frame 2.
  Outcome o =
      Run("scene load SampleTimingNext\n"
          "expect scene SampleTimingNext\n"
          "expect count #Box == 0\n"
          "wait frames 1\n"
          "expect /Arrival@ClockSample.startedFrame == 2");
  EXPECT_EQ(o.status, 0) << o.message;
  // The name is looked up when the line runs, so an unknown scene passes reading and fails with
  // status 1.
  o = Run("scene load Nowhere");
  EXPECT_EQ(o.status, 1);
  // Only the start of the list is compared, so scenes added further on do not break the test.
  EXPECT_TRUE(
      o.message.starts_with("t.kls:1: expected scene Nowhere in the build list, found the "
                            "build list Start, CharacterSelection"))
      << o.message;
}

TEST_F(ScriptRunTest, AQuitStopsTheScriptWhenLinesRemain) {
  // The quit has to be followed by another line, as lines left unrun are what makes it a failure.
  // Hits staying 0 proves that the set did not run.
  Outcome o = Run("call /A ScriptRunProbe.Quit\nset /A@ScriptRunProbe.hits 9");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.message,
            "t.kls:1: the game quit after 'call /A ScriptRunProbe.Quit'; the lines "
            "after it did not run");
  EXPECT_EQ(Probe("/A").hits, 0);

  // The quit made by the first script still holds in this world, so the wait ends on it instead of
  // using up its timeout.
  o = Run("wait until @ScriptRunProbe.hits > 0");
  EXPECT_EQ(o.message, "t.kls:1: expected @ScriptRunProbe.hits > 0, found the game quit first");
}

TEST_F(ScriptRunTest, RegisteredWordsJoinTheLanguage) {
  g_expects = 0;
  // The static makes sure the listener is added once per process. If the test were repeated in one
  // process, a second listener would count each expect twice.
  static const bool listening = [] {
    kl::script::AfterEachExpect([] { ++g_expects; });
    return true;
  }();
  (void)listening;
  // The two bumps advance one frame each and the expects none, so the difference is 2.
  int before = kl::Time::FrameCount();
  Outcome o = Run("test-bump\ntest-bump\nexpect test-bumps 2\nexpect test-bumps 2");
  EXPECT_EQ(o.status, 0) << o.message;
  EXPECT_EQ(kl::Time::FrameCount() - before, 2);
  EXPECT_EQ(g_expects, 2);
  // g_bumps is reset in SetUp, not between runs, so it is still 2 here.
  EXPECT_EQ(Run("expect test-bumps 3").message, "t.kls:1: expected test-bumps 3, found 2");

  // A word already taken is refused with false and a logged error, so the built-in wait stays in
  // place.
  EXPECT_FALSE(kl::script::RegisterCommand("wait", {}));
  EXPECT_EQ(world.ErrorLines().back(), "the script command 'wait' is registered twice");
}

TEST_F(ScriptRunTest, StoredTextsThatAreNotUtf8ShowWithReplacementCharacters) {
  // A store written by an older build or another program may hold any bytes.
  kl::Prefs::SetText("name", "Rex\xff");
  // The byte 0xFF never occurs in valid UTF-8. It is shown as U+FFFD, the bytes EF BF BD, so the
  // text differs from plain Rex and the message itself stays valid UTF-8.
  EXPECT_EQ(Run("expect prefs name == Rex").message,
            "t.kls:1: expected prefs name == Rex, found \"Rex\xEF\xBF\xBD\"");
  // The process id in the name keeps test processes running at the same time from writing to one
  // file.
  std::string file =
      ::testing::TempDir() + "/kl_script_dump_utf8_" + std::to_string(getpid()) + ".json";
  ASSERT_EQ(Run("dump " + file).status, 0);
  std::ifstream in(file);
  // With exceptions turned off, a parse error gives a discarded value, which the next check
  // reports as an ordinary test failure.
  nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["prefs"]["name"], "Rex\xEF\xBF\xBD");
  std::remove(file.c_str());
}

TEST_F(ScriptRunTest, DumpWritesTheWholeState) {
  kl::Prefs::SetInt("coins", 12);
  kl::Prefs::SetText("name", "Rex");
  kl::Log::Info("dump me");
  std::string file = ::testing::TempDir() + "/kl_script_dump_" + std::to_string(getpid()) + ".json";
  // Removes any file left under this name, so that an old dump cannot pass for the one written
  // next.
  std::remove(file.c_str());
  ASSERT_EQ(Run("set /A@ScriptRunProbe.hits 6\ndump " + file).status, 0);
  std::ifstream in(file);
  nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["scene"]["name"], "Test");
  // Neither set nor dump advances a frame, so the clock still shows the one from SetUp.
  EXPECT_EQ(state["clock"]["frame"], 1);
  ASSERT_EQ(state["objects"].size(), 3u);
  const nlohmann::json& a = state["objects"][0];
  EXPECT_EQ(a["name"], "A");
  EXPECT_EQ(a["tag"], "Box");
  EXPECT_EQ(a["kept"], false);
  EXPECT_EQ(a["components"][0]["type"], "ScriptRunProbe");
  EXPECT_EQ(a["components"][0]["fields"]["hits"], 6);
  // The whole object is compared, not just two keys, so the test also needs a store that holds
  // nothing else when it starts.
  EXPECT_EQ(state["prefs"], (nlohmann::json{{"coins", 12}, {"name", "Rex"}}));
  // The line logged before the run must still be the last, so set and dump may not log anything
  // ahead of the written state.
  EXPECT_EQ(state["log"].back(), (nlohmann::json{{"level", "info"}, {"text", "dump me"}}));
  // The section's text is embedded as JSON, not as a quoted string, so its members can be indexed.
  EXPECT_EQ(state["testSection"]["bumps"], 1);

  // A path that cannot be written gives status 2, like the clock leaving its range, and not the 1
  // of an unmet expectation.
  Outcome o = Run("dump /nonexistent-dir/x.json");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.message,
            "t.kls:1: expected to write the state to /nonexistent-dir/x.json, found it "
            "cannot be written");
}

}  // namespace
