// Controller files that do not fit the format fail to load with one message naming the file,
// the place in it and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/animation/controller_reader.h"
#include "platform/animation.h"
#include "support/test_world.h"

namespace {

using kl::test::TestWorld;

// State behaviour that exists so the "flag": 3 case can name a registered type. The lookup of
// "Nameless" succeeds there and the load fails one step later, on a number given to a bool field,
// which is why that expected path ends in /flag and not in /type.
class Nameless : public kl::StateMachineBehaviour {
  KL_TYPE_DERIVED(Nameless, kl::StateMachineBehaviour)
  bool flag = false;
  static void Describe(kl::TypeBuilder<Nameless>& t) { t.Field("flag", &Nameless::flag); }
};
KL_REGISTER(Nameless);

// The process id in the name keeps test processes that run at the same time from overwriting each
// other's files. The temporary stream is destroyed at the end of its statement, so the text is
// flushed and the file closed before the path is returned to be loaded. The path also serves as
// the start of the expected error message.
std::string WriteFile(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + "/kl_" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A valid controller, built from pieces so that each case can break one of them.
std::string Controller(const std::string& states, const std::string& transitions,
                       const std::string& clips, const std::string& parameters) {
  // The pieces go in unchecked as the inside of a list or object, so they carry their own commas
  // but not the outer brackets, and an empty piece gives a valid empty list. The default state is
  // fixed, so a states piece has to define "Idle" if nothing else is to be wrong.
  return R"({"parameters": [)" + parameters + R"(], "clips": {)" + clips +
         R"(}, "defaultState": "Idle", "states": [)" + states + R"(], "transitions": [)" +
         transitions + "]}";
}
const std::string kStates = R"({"name": "Idle", "clip": "Idle"}, {"name": "Jab", "clip": "Jab"})";
// An exit time alone satisfies the rule that a transition needs conditions or an exit time. With
// no conditions it refers to no parameter, so the parameters can be swapped without breaking it.
const std::string kTransitions = R"({"from": "Jab", "to": "Idle", "exitTime": 1.0})";
const std::string kClips = R"("Idle": {"length": 1, "loop": true},
  "Jab": {"length": 0.4, "events": [{"time": 0.1, "op": "Check4Hit"}],
          "pose": [{"time": 0.1, "upperArmR": [90, 0, 0]}]})";
// One parameter of each kind that the condition cases need: Guard is a bool used without "equals",
// Punch a trigger wrongly given one.
const std::string kParameters = R"({"name": "Punch", "type": "trigger"},
  {"name": "Guard", "type": "bool"})";

TEST(ControllerFileTest, AValidFileLoadsAndABrokenOneNamesFilePlaceAndReason) {
  TestWorld world;
  struct Case {
    std::string text;
    // Empty means the text must load. Otherwise it is what has to follow "<path>: " in the error;
    // more text may come after it.
    std::string placeAndReason;
  };
  // Some of these cases define only Idle while kTransitions still leaves from Jab. Their expected
  // message is the one about the state, so a fault in the states has to be reported before the
  // dangling transition.
  auto states = [](const std::string& s) {
    return Controller(s, kTransitions, kClips, kParameters);
  };
  auto transitions = [](const std::string& t) {
    return Controller(kStates, t, kClips, kParameters);
  };
  // Cut down to the Idle state and no transitions, so that a clips piece with only an "Idle" clip
  // leaves no other reference unresolved.
  auto clips = [](const std::string& c) {
    return Controller(R"({"name": "Idle", "clip": "Idle"})", "", c, kParameters);
  };
  auto parameters = [](const std::string& p) {
    return Controller(kStates, kTransitions, kClips, p);
  };
  // Indexes in the paths count from 0. The parse error is at column 29 because the broken text is
  // 28 characters long and ends where more is expected. 1e39 is a valid JSON number but exceeds
  // the largest float, about 3.4e38. In the pose cycle, A needs B and B needs A again, so the
  // fault is found at B's "from" and names A.
  const Case cases[] = {
      {Controller(kStates, kTransitions, kClips, kParameters), ""},  // loads
      {R"({"states": [{"name": "Idle",)", "parse error at line 1, column 29"},
      {R"({"defaultState": "Idle", "states": [], "layers": []})", "/layers: unknown key 'layers'"},
      {states(R"({"name": "Idle", "clip": "Idle"}, {"name": "Jab", "clip": "Jabb"})"),
       "/states/1/clip: no clip named 'Jabb'"},
      {states(R"({"name": "Idle", "clip": "Idle"}, {"name": "Idle", "clip": "Jab"})"),
       "/states/1/name: the state 'Idle' is defined twice"},
      {states(R"({"name": "Idle", "clip": "Idle", "speed": -1})"),
       "/states/0/speed: expected 0 or more"},
      {states(R"({"name": "Idle", "clip": "Idle", "speed": 1e39})"),
       "/states/0/speed: the number 1e+39 is out of range"},
      {states(R"({"name": "Idle", "clip": "Idle", "behaviours": [{"type": "Nobody"}]})"),
       "/states/0/behaviours/0/type: unknown state behaviour 'Nobody'"},
      {states(R"({"name": "Idle", "clip": "Idle", "behaviours": [{"type": "Animator"}]})"),
       "/states/0/behaviours/0/type: unknown state behaviour 'Animator'"},
      {states(
           R"({"name": "Idle", "clip": "Idle", "behaviours": [{"type": "Nameless", "flag": 3}]})"),
       "/states/0/behaviours/0/flag: expected true or false"},
      {transitions(R"({"from": "Jab", "to": "Idel", "exitTime": 1})"),
       "/transitions/0/to: no state named 'Idel'"},
      {transitions(R"({"from": "Any State", "to": "Jab", "conditions": [{"param": "Kick"}]})"),
       "/transitions/0/conditions/0/param: no parameter named 'Kick'"},
      {transitions(R"({"from": "Idle", "to": "Jab", "conditions": [{"param": "Guard"}]})"),
       "/transitions/0/conditions/0: a bool condition needs \"equals\": true or false"},
      {transitions(
           R"({"from": "Idle", "to": "Jab", "conditions": [{"param": "Punch", "equals": true}]})"),
       "/transitions/0/conditions/0: a trigger condition names only its parameter"},
      {transitions(R"({"from": "Idle", "to": "Jab"})"),
       "/transitions/0: a transition needs conditions or an exit time"},
      {clips(R"("Idle": {"length": 1, "events": [{"time": 1.5, "op": "Ready"}]})"),
       "/clips/Idle/events/0/time: outside the clip (0 to 1 s)"},
      {clips(R"("Idle": {"length": 1, "events": [{"time": 0.5, "op": "Ready", "arg": [1]}]})"),
       "/clips/Idle/events/0/arg: expected a text or a number"},
      {clips(R"("Idle": {"length": 1, "pose": [{"time": 0, "uperArmR": [1, 2, 3]}]})"),
       "/clips/Idle/pose/0/uperArmR: unknown field 'uperArmR' of ArticulatedPose"},
      {clips(R"("Idle": {"length": 1, "pose": [{"time": 0, "from": "Guard"}]})"),
       "/clips/Idle/pose/0/from: no pose named 'Guard'"},
      {clips(R"("Idle": {"length": 0})"), "/clips/Idle/length: a clip lasts at least 0.01 s"},
      {clips(R"("Idle": {"length": 1, "rootMotion": {"x": [[0]]}})"),
       "/clips/Idle/rootMotion/x/0: expected [time, value] or [time, value, in, out]"},
      {R"({"poses": {"A": {"from": "B"}, "B": {"from": "A"}}, "defaultState": "Idle"})",
       "/poses/B/from: the pose 'A' starts from itself"},
      {parameters(R"({"name": "Punch", "type": "trigger"}, {"name": "Punch", "type": "bool"})"),
       "/parameters/1/name: the parameter 'Punch' is defined twice"},
      {parameters(R"({"name": "Speed", "type": "int"})"),
       "/parameters/0/type: expected \"bool\", \"float\" or \"trigger\""},
      {parameters(R"({"name": "Punch", "type": "trigger", "default": true})"),
       "/parameters/0/default: a trigger has no default"},
      {R"({"clipLibraries": ["NoSuchLibrary"], "defaultState": "Idle"})",
       "/clipLibraries/0: the clip library 'NoSuchLibrary' did not load"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string path = WriteFile("controller" + std::to_string(n++) + ".json", c.text);
    // One world serves all the cases and its error lines pile up, so each case compares against
    // the count taken just before its own load.
    size_t errorsBefore = world.ErrorLines().size();
    std::shared_ptr<kl::AnimatorController> loaded = kl::engine::LoadControllerFile(path);
    std::vector<std::string> errors = world.ErrorLines();
    if (c.placeAndReason.empty()) {
      EXPECT_TRUE(loaded) << c.text << "\n" << (errors.empty() ? "" : errors.back());
      EXPECT_EQ(errors.size(), errorsBefore);
      continue;
    }
    EXPECT_FALSE(loaded) << c.text;
    // Exactly one new line is allowed, so a fault that sets off follow-up errors fails too. The
    // assertion also ends the test before back() could read a line left by an earlier case.
    ASSERT_EQ(errors.size(), errorsBefore + 1) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // when the line begins with the expected text, npos otherwise.
    EXPECT_EQ(errors.back().rfind(path + ": " + c.placeAndReason, 0), 0u)
        << errors.back() << "\n  expected: " << path << ": " << c.placeAndReason;
  }
}

}  // namespace
