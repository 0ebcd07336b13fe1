// The Animator playing a controller on the virtual clock: transitions, events, state hooks,
// root motion, parameters and the time scale.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/animation/controller_reader.h"
#include "platform/animation.h"
#include "platform/time.h"
#include "support/test_world.h"

namespace {

using kl::test::TestWorld;

// What the Animator's object received, in order, with the frame it arrived in.
struct Received {
  // The operation's name followed by its argument as text, such as "Step 2", so one string
  // identifies both.
  std::string what;
  int frame;
  // Lets a test compare the whole inbox with an expected list, which checks content, order and
  // frames at once.
  bool operator==(const Received&) const = default;
};
// One list shared by all receivers and state hooks of the process. It outlives a test, so the
// fixture clears it before each one, and messages from several animators mix in it.
std::vector<Received>& Inbox() {
  static std::vector<Received> inbox;
  return inbox;
}
void Note(const std::string& what) {
  Inbox().push_back({what, kl::Time::FrameCount()});
}
// Matches the full text, argument included: "PlaySFX" alone would not find "PlaySFX Whoosh".
std::vector<int> FramesOf(const std::string& what) {
  std::vector<int> frames;
  for (const Received& r : Inbox()) {
    if (r.what == what) frames.push_back(r.frame);
  }
  return frames;
}

// Stands for the game's animation bridge: answers the operations clips call.
class Receiver : public kl::Component {
  KL_TYPE(Receiver)
  void Check4Hit() { Note("Check4Hit"); }
  void Ready() { Note("Ready"); }
  void PlaySFX(std::string name) { Note("PlaySFX " + name); }
  void CamShake(float intensity) {
    // A stream writes 0.25 as "0.25", where std::to_string would give "0.250000" and not match the
    // expected text.
    std::ostringstream s;
    s << "CamShake " << intensity;
    Note(s.str());
  }
  void Step(int n) { Note("Step " + std::to_string(n)); }
  void Entered(int count) { Note("Entered " + std::to_string(count)); }
  static void Describe(kl::TypeBuilder<Receiver>& t) {
    // Clip events and SendMessage name their operation as text, so these registered names must
    // equal the "op" values in the controllers below.
    t.Op("Check4Hit", &Receiver::Check4Hit)
        .Op("Ready", &Receiver::Ready)
        .Op("PlaySFX", &Receiver::PlaySFX)
        .Op("CamShake", &Receiver::CamShake)
        .Op("Step", &Receiver::Step)
        .Op("Entered", &Receiver::Entered);
  }
};
KL_REGISTER(Receiver);

// Delivers "Ready" when its state is left, as the game's state hook does.
class ReadyOnExit : public kl::StateMachineBehaviour {
  KL_TYPE_DERIVED(ReadyOnExit, kl::StateMachineBehaviour)
  bool NotifyAnimatorOnFinish = false;
  // On entry the current state is already the new one; on exit it is still the one being left. The
  // notes therefore read "enter Punch" and "exit Punch" for the same state.
  void OnStateEnter(kl::Animator& a) override { Note("enter " + a.CurrentStateName()); }
  void OnStateExit(kl::Animator& a) override {
    Note("exit " + a.CurrentStateName());
    // Sent after the note, so "exit" stands before "Ready" in the inbox. The flag is filled from
    // the controller file through the field registered below.
    if (NotifyAnimatorOnFinish) a.gameObject().SendMessage("Ready", {}, false);
  }
  static void Describe(kl::TypeBuilder<ReadyOnExit>& t) {
    t.Field("NotifyAnimatorOnFinish", &ReadyOnExit::NotifyAnimatorOnFinish);
  }
};
KL_REGISTER(ReadyOnExit);

// Counts the entries of its own instance and reports the count.
class EntryCounter : public kl::StateMachineBehaviour {
  KL_TYPE_DERIVED(EntryCounter, kl::StateMachineBehaviour)
  int entries = 0;
  // Counts before sending, so the first entry reports 1. The number belongs to this behaviour
  // object, which is how a test can see whether two animators share one.
  void OnStateEnter(kl::Animator& a) override { a.gameObject().SendMessage("Entered", ++entries); }
};
KL_REGISTER(EntryCounter);

// Acts like a unit after the animation step: moves itself by the model's local offset and puts
// the model back at its rest point.
class RootMotionFolder : public kl::Component {
  KL_TYPE(RootMotionFolder)
  void OnAnimatorMove() override {
    // This component sits on the unit's root and expects the model as its first child.
    kl::Transform* model = transform().Child(0);
    kl::Vector3 offset = model->LocalPosition();
    // Offsets shorter than 0.00001 units, whose square is 1e-10, are left on the model.
    if (offset.SqrMagnitude() < 1e-10f) return;
    // The root takes over the offset before the model is put back, so the model does not move in
    // the world. The local offset is added unchanged to a world position, which is right while the
    // root is neither turned nor scaled.
    transform().SetPosition(transform().Position() + offset);
    model->SetLocalPosition({});
  }
};
KL_REGISTER(RootMotionFolder);

std::shared_ptr<kl::AnimatorController> Controller(const std::string& text) {
  // The name "test.json" is where the controller name 'test' in the expected log lines comes from.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value; on a bad file
  // the pointer returned is null.
  std::string error;
  auto data = kl::engine::ReadController(nlohmann::json::parse(text), "test.json", error);
  EXPECT_TRUE(data) << error;
  return data;
}

// Idle, walking either way by MovementSpeed, a punch with its hit at 0.31 s and a hook that
// delivers Ready on leaving it, a flinch any state can enter, a held guard.
const char* kFighter = R"({
  "parameters": [{"name": "Punch", "type": "trigger"}, {"name": "Hit", "type": "trigger"},
                 {"name": "Guard", "type": "bool"}, {"name": "MovementSpeed", "type": "float"}],
  "clips": {
    "Idle": {"length": 1.0, "loop": true, "pose": [{"time": 0, "torso": [5, 0, 0]}]},
    "Walk": {"length": 0.5, "loop": true}, "Back": {"length": 0.5, "loop": true},
    "Punch": {"length": 0.5, "events": [{"time": 0.31, "op": "Check4Hit"},
                                         {"time": 0, "op": "PlaySFX", "arg": "Whoosh"}],
              "pose": [{"time": 0, "upperArmR": [30, 0, 0]}, {"time": 0.3, "upperArmR": [90, 0, 0]}]},
    "Hit": {"length": 0.4}, "Guard": {"length": 0.3, "loop": true}
  },
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"},
             {"name": "Back", "clip": "Back"}, {"name": "Hit", "clip": "Hit"},
             {"name": "Guard", "clip": "Guard"},
             {"name": "Punch", "clip": "Punch",
              "behaviours": [{"type": "ReadyOnExit", "NotifyAnimatorOnFinish": true}]}],
  "transitions": [
    {"from": "Any State", "to": "Hit", "conditions": [{"param": "Hit"}]},
    {"from": "Any State", "to": "Punch", "conditions": [{"param": "Punch"}],
     "canTransitionToSelf": true},
    {"from": "Idle", "to": "Walk", "conditions": [{"param": "MovementSpeed", "greater": 0.5}]},
    {"from": "Idle", "to": "Back", "conditions": [{"param": "MovementSpeed", "less": -0.5}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"param": "MovementSpeed", "less": 0.5}]},
    {"from": "Back", "to": "Idle", "conditions": [{"param": "MovementSpeed", "greater": -0.5}]},
    {"from": "Idle", "to": "Guard", "conditions": [{"param": "Guard", "equals": true}]},
    {"from": "Guard", "to": "Idle", "conditions": [{"param": "Guard", "equals": false}]},
    {"from": "Punch", "to": "Idle", "exitTime": 0.95},
    {"from": "Hit", "to": "Idle", "exitTime": 1.0}
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The list is static, so messages from the test before would otherwise still be in it.
  void SetUp() override { Inbox().clear(); }

  // A unit root with a model child carrying the Animator and the receiver.
  kl::Animator* Spawn(const std::string& controller, const std::string& name = "Unit") {
    auto* root = kl::GameObject::Create(name);
    auto* model = kl::GameObject::Create("Model");
    model->transform().SetParent(&root->transform());
    // The receiver has to be on the Animator's own object, since that is where the clip events are
    // delivered. The root above stays free for components that move the whole unit.
    model->AddComponent<Receiver>();
    auto* animator = model->AddComponent<kl::Animator>();
    // The controller is set before any frame runs, so the first frame already plays the default
    // state.
    animator->controller = Controller(controller);
    return animator;
  }

  TestWorld world;
};

TEST_F(AnimatorTest, ATriggerStartsTheAttackWhoseEventHitsOnItsFrameAndWhoseExitHookDeliversReady) {
  kl::Animator* a = Spawn(kFighter);
  world.Frames(2);
  a->SetTrigger("Punch");
  world.Frames(1);
  // The frame that takes the transition stands at clip time 0, and later frames are counted from
  // it. The clip does not advance in it, so the inbox holds the entry but not yet the sound.
  const int entered = kl::Time::FrameCount();
  EXPECT_EQ(a->CurrentStateName(), "Punch");
  EXPECT_FALSE(a->GetBool("Punch")) << "taking the transition consumes its trigger";
  EXPECT_EQ(Inbox(), (std::vector<Received>{{"enter Punch", entered}}));

  // The sound at 0 s comes with the first advance; the hit is 0.31 s into the clip: 18 frames
  // cover 0.300 s, the 19th passes it.
  world.Frames(1);
  EXPECT_EQ(FramesOf("PlaySFX Whoosh"), std::vector<int>{entered + 1});
  world.Frames(17);
  EXPECT_TRUE(FramesOf("Check4Hit").empty());
  world.Frames(1);
  EXPECT_EQ(FramesOf("Check4Hit"), std::vector<int>{entered + 19});

  // Exit time 0.95 of 0.5 s is 0.475 s: the 29th frame passes it and leaves the state.
  world.Frames(9);
  EXPECT_EQ(a->CurrentStateName(), "Punch");
  EXPECT_TRUE(FramesOf("Ready").empty());
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_EQ(FramesOf("exit Punch"), std::vector<int>{entered + 29});
  EXPECT_EQ(FramesOf("Ready"), std::vector<int>{entered + 29});

  // Two more seconds show that the finished attack neither hits nor reports Ready again from Idle.
  world.Seconds(2);
  EXPECT_EQ(FramesOf("Check4Hit").size(), 1u);
  EXPECT_EQ(FramesOf("Ready").size(), 1u);
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateAndRestartTheirOwnOnlyWhenAllowed) {
  kl::Animator* a = Spawn(kFighter);
  a->SetFloat("MovementSpeed", 2.0f);
  world.Frames(1);
  ASSERT_EQ(a->CurrentStateName(), "Walk");

  // From Walk, and ahead of Walk's own transition that holds at the same time.
  a->SetFloat("MovementSpeed", 0.0f);
  // With the speed at 0, Walk's transition to Idle holds too. The Any State transition is tried
  // first, so the state after one frame is Hit and not Idle.
  a->SetTrigger("Hit");
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Hit");

  // Hit may not restart itself: the trigger waits, set, while the flinch plays on ...
  world.Frames(6);
  a->SetTrigger("Hit");
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Hit");
  EXPECT_GT(a->NormalizedTime(), 0.25f);
  EXPECT_TRUE(a->GetBool("Hit"));
  // ... and takes effect from Idle once the flinch has ended.
  ASSERT_TRUE(world.RunUntil([&] { return a->CurrentStateName() == "Idle"; }, 1.0));
  // Takes a frame of its own: the one that reached Idle used up its transition, and the waiting
  // trigger is taken in the next.
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Hit");
  EXPECT_FALSE(a->GetBool("Hit"));

  // Punch may restart itself: leaving and entering again, with the hook's Ready in between.
  world.Seconds(1);
  a->SetTrigger("Punch");
  // The first of these frames enters Punch and nine advance it to 0.15 s, before the hit at 0.31
  // s. Clearing the inbox then leaves just the messages of the restart.
  world.Frames(10);
  Inbox().clear();
  a->SetTrigger("Punch");
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Punch");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
  int f = kl::Time::FrameCount();
  EXPECT_EQ(Inbox(), (std::vector<Received>{{"exit Punch", f}, {"Ready", f}, {"enter Punch", f}}));
}

TEST_F(AnimatorTest, FloatAndBoolConditionsChooseTheState) {
  struct Case {
    float speed;
    bool guard;
    const char* state;
  };
  const Case cases[] = {
      {2.0f, false, "Walk"},  {-2.0f, false, "Back"}, {0.2f, false, "Idle"},
      {-0.2f, false, "Idle"}, {0.0f, true, "Guard"},
  };
  for (const Case& c : cases) {
    // A new unit for each row starts from Idle, so no row depends on the state the one before
    // ended in. Speeds between -0.5 and 0.5 meet neither walking condition.
    kl::Animator* a = Spawn(kFighter);
    a->SetFloat("MovementSpeed", c.speed);
    a->SetBool("Guard", c.guard);
    world.Frames(1);
    EXPECT_EQ(a->CurrentStateName(), c.state) << "speed " << c.speed << " guard " << c.guard;
    EXPECT_FLOAT_EQ(a->GetFloat("MovementSpeed"), c.speed);
    EXPECT_EQ(a->GetBool("Guard"), c.guard);
  }
}

TEST_F(AnimatorTest, ExitTimeTransitionsFireOnTheFrameThatPassesTheirTimeOnceTheirConditionsHold) {
  const char* controller = R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "clips": {"Long": {"length": 1.0}, "Loop": {"length": 1.0, "loop": true}},
    "defaultState": "A",
    "states": [{"name": "A", "clip": "Long"}, {"name": "B", "clip": "Loop"},
               {"name": "C", "clip": "Loop"}],
    "transitions": [
      {"from": "A", "to": "B", "exitTime": 0.51, "conditions": [{"param": "Go", "equals": true}]},
      {"from": "A", "to": "C", "exitTime": 0.71}]
  })";
  struct Case {
    bool go;
    float speed;
    const char* state;
    int frame;  // the first frame whose state time passes the exit time
  };
  // With Go false the earlier exit to B is passed over and A plays on until the one to C. The
  // state is the default one and advances from the first frame on: 43 frames are 0.717 s, 31 are
  // 0.517 s, and 16 at double speed are 0.533 s of clip time.
  const Case cases[] = {
      {false, 1.0f, "C", 43},  // 0.71 s: 42 frames cover 0.70 s
      {true, 1.0f, "B", 31},   // 0.51 s: 30 frames cover 0.50 s
      {true, 2.0f, "B", 16},   // twice as fast: 15 frames cover 0.50 s of clip time
  };
  for (const Case& c : cases) {
    kl::Animator* a = Spawn(controller);
    a->SetBool("Go", c.go);
    a->speed = c.speed;
    // Stops one frame short, so the test also fails if the transition fires too early.
    world.Frames(c.frame - 1);
    EXPECT_EQ(a->CurrentStateName(), "A") << c.state << " " << c.speed;
    world.Frames(1);
    EXPECT_EQ(a->CurrentStateName(), c.state) << c.state << " " << c.speed;
  }
}

TEST_F(AnimatorTest, EventsFireInClipOrderOnEveryLoopAlsoSeveralInOneFrame) {
  // A 0.25 s loop whose four events (listed out of order) fall within one 1/60 s frame.
  kl::Animator* a = Spawn(R"({
    "clips": {"Steps": {"length": 0.25, "loop": true, "events": [
      {"time": 0.116, "op": "Step", "arg": 2}, {"time": 0.11, "op": "Step", "arg": 1},
      {"time": 0.115, "op": "PlaySFX", "arg": "Whoosh"},
      {"time": 0.113, "op": "CamShake", "arg": 0.25}]}},
    "defaultState": "S", "states": [{"name": "S", "clip": "Steps"}]
  })");
  (void)a;
  // Taken before the first frame, so frame n of the state is start + n.
  const int start = kl::Time::FrameCount();
  world.Frames(60);
  std::vector<Received> expected;
  // Loop n passes 0.11 + 0.25 n in frame 7 + 15 n of the state (frames cover 1/60 s each).
  for (int frame : {7, 22, 37, 52}) {
    for (const char* what : {"Step 1", "CamShake 0.25", "PlaySFX Whoosh", "Step 2"})
      expected.push_back({what, start + frame});
  }
  EXPECT_EQ(Inbox(), expected);
}

TEST_F(AnimatorTest, RootMotionMovesTheModelByTheClipOffsetAndAUnitFoldingItKeepsTheModelAtRest) {
  const char* controller = R"({
    "parameters": [{"name": "Lunge", "type": "trigger"}],
    "clips": {"Idle": {"length": 1.0, "loop": true},
              "Lunge": {"length": 0.5, "rootMotion": {"x": [[0, 0], [0.5, 0.6]],
                                                     "z": [[0, 0], [0.25, -0.15], [0.5, -0.2]]}}},
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Lunge", "clip": "Lunge"}],
    "transitions": [{"from": "Any State", "to": "Lunge", "conditions": [{"param": "Lunge"}]},
                    {"from": "Lunge", "to": "Idle", "exitTime": 1.0}]
  })";
  // Three units play the same lunge: one lets the model move, one folds the offset into its root,
  // and one keeps applyRootMotion at its default, off, and must not move.
  kl::Animator* plain = Spawn(controller, "Plain");
  kl::Animator* folded = Spawn(controller, "Folded");
  kl::Animator* off = Spawn(controller, "Off");
  plain->applyRootMotion = folded->applyRootMotion = true;
  kl::Transform& unit = folded->transform().Root();
  unit.gameObject().AddComponent<RootMotionFolder>();
  unit.SetPosition({5, 0, 1});
  world.Frames(1);
  for (kl::Animator* a : {plain, folded, off})
    a->SetTrigger("Lunge");

  bool modelStayedAtRest = true;
  // 45 frames are 0.75 s, enough for the 0.5 s lunge and the return to Idle, so the checks also
  // cover what happens at the clip's end: the offset must stop exactly at its last key.
  for (int i = 0; i < 45; ++i) {
    world.Frames(1);
    // Compared after each frame and without a tolerance, since the folder sets the model back to
    // exactly zero. An offset left over for a single frame would be seen.
    modelStayedAtRest &= folded->transform().LocalPosition() == kl::Vector3();
  }
  ASSERT_EQ(plain->CurrentStateName(), "Idle");
  kl::Vector3 moved = plain->transform().LocalPosition();
  EXPECT_NEAR(moved.x, 0.6f, 1e-4f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
  EXPECT_NEAR(moved.z, -0.2f, 1e-4f);

  EXPECT_TRUE(modelStayedAtRest);
  // The unit started at x 5 and z 1, so the lunge of 0.6 and -0.2 ends at 5.6 and 0.8.
  kl::Vector3 unitAt = unit.Position();
  EXPECT_NEAR(unitAt.x, 5.6f, 1e-4f);
  EXPECT_NEAR(unitAt.z, 0.8f, 1e-4f);

  EXPECT_EQ(off->transform().LocalPosition(), kl::Vector3());
}

TEST_F(AnimatorTest, RootMotionOfALoopingClipAddsUpLoopAfterLoop) {
  kl::Animator* a = Spawn(R"({
    "clips": {"Walk": {"length": 0.5, "loop": true, "rootMotion": {"z": [[0, 0], [0.5, 0.3]]}}},
    "defaultState": "Walk", "states": [{"name": "Walk", "clip": "Walk"}]
  })");
  a->applyRootMotion = true;
  world.Frames(75);  // 1.25 s: two and a half loops
  // 2.5 loops of 0.3 make 0.75. A position merely read from the curve would jump back at each loop
  // and stand at 0.15 here. The normalized time likewise counts whole loops instead of wrapping to
  // 0.5.
  EXPECT_NEAR(a->transform().LocalPosition().z, 0.75f, 1e-3f);
  EXPECT_NEAR(a->NormalizedTime(), 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesStatesEventsAndRootMotion) {
  kl::Animator* a = Spawn(R"({
    "parameters": [{"name": "Stop", "type": "trigger"}],
    "clips": {"Pace": {"length": 0.2, "loop": true, "events": [{"time": 0.05, "op": "Step", "arg": 1}],
                       "rootMotion": {"z": [[0, 0], [0.2, 0.2]]}},
              "Still": {"length": 1.0, "loop": true}},
    "defaultState": "Pace",
    "states": [{"name": "Pace", "clip": "Pace"}, {"name": "Still", "clip": "Still"}],
    "transitions": [{"from": "Pace", "to": "Still", "conditions": [{"param": "Stop"}]}]
  })");
  a->applyRootMotion = true;
  // Two frames are 0.033 s, so the event at 0.05 s is still ahead when the clock stops and falls
  // due on the next frame that counts.
  world.Frames(2);
  const float time = a->NormalizedTime();
  const kl::Vector3 at = a->transform().LocalPosition();
  kl::Time::SetTimeScale(0.0f);
  Inbox().clear();
  // Set while time stands still: the trigger must neither start the transition now nor be lost, as
  // the check after the restart shows.
  a->SetTrigger("Stop");
  world.Seconds(1);
  EXPECT_EQ(a->CurrentStateName(), "Pace");
  EXPECT_FLOAT_EQ(a->NormalizedTime(), time);
  EXPECT_EQ(a->transform().LocalPosition(), at);
  EXPECT_TRUE(Inbox().empty());

  kl::Time::SetTimeScale(1.0f);
  // One frame does both: Pace advances to 0.05 s and delivers its event, then the waiting trigger
  // leads to Still. Leaving the state first would lose the event.
  world.Frames(1);
  EXPECT_EQ(FramesOf("Step 1"), std::vector<int>{kl::Time::FrameCount()});
  EXPECT_EQ(a->CurrentStateName(), "Still");
}

TEST_F(AnimatorTest, ACrossFadeBlendsFromTheLastPoseIntoTheNewStateOverItsDuration) {
  kl::Animator* a = Spawn(R"({
    "parameters": [{"name": "Raise", "type": "trigger"}],
    "clips": {"Down": {"length": 1.0, "loop": true, "pose": [{"time": 0}]},
              "Up": {"length": 1.0, "loop": true,
                     "pose": [{"time": 0, "upperArmR": [90, 0, 0], "lean": 10}]}},
    "defaultState": "Down",
    "states": [{"name": "Down", "clip": "Down"}, {"name": "Up", "clip": "Up"}],
    "transitions": [{"from": "Down", "to": "Up", "conditions": [{"param": "Raise"}],
                     "duration": 0.1}]
  })");
  world.Frames(1);
  a->SetTrigger("Raise");
  world.Frames(1);
  EXPECT_TRUE(a->IsInTransition());
  // The frame that takes the transition still shows the old pose, as the fade has just begun.
  EXPECT_FLOAT_EQ(a->Pose().upperArmR.x, 0.0f);
  // Half of the fade has passed, so each value lies halfway: 45 of 90 degrees for the arm and 5 of
  // 10 for the lean.
  world.Frames(3);  // 0.05 s of the 0.1 s fade
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_NEAR(a->Pose().upperArmR.x, 45.0f, 0.5f);
  EXPECT_NEAR(a->Pose().lean, 5.0f, 0.1f);
  // Seven frames since the start are 0.117 s, beyond the 0.1 s of the fade, so the pose is that of
  // Up alone.
  world.Frames(4);  // past the fade's end
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_FLOAT_EQ(a->Pose().upperArmR.x, 90.0f);
}

TEST_F(AnimatorTest, StateBehavioursAreMadePerAnimatorWithTheFieldsTheFileGivesThem) {
  const char* controller = R"({
    "parameters": [{"name": "Go", "type": "trigger"}],
    "clips": {"Idle": {"length": 1.0, "loop": true}, "Act": {"length": 0.2}},
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"},
               {"name": "Act", "clip": "Act", "behaviours": [
                 {"type": "ReadyOnExit", "NotifyAnimatorOnFinish": false},
                 {"type": "EntryCounter"}]}],
    "transitions": [{"from": "Any State", "to": "Act", "conditions": [{"param": "Go"}]},
                    {"from": "Act", "to": "Idle", "exitTime": 1.0}]
  })";
  kl::Animator* first = Spawn(controller, "First");
  kl::Animator* second = Spawn(controller, "Second");
  world.Frames(1);
  first->SetTrigger("Go");
  // Half a second covers the 0.2 s of Act and the way back to Idle, so the entries do not overlap.
  world.Seconds(0.5);
  second->SetTrigger("Go");
  world.Seconds(0.5);
  first->SetTrigger("Go");
  world.Seconds(0.5);
  // First enters twice and Second once: "Entered 1" comes from both, "Entered 2" from First. A
  // shared counter would have gone up to 3.
  EXPECT_EQ(FramesOf("Entered 1").size(), 2u) << "each animator counts its own entries";
  EXPECT_EQ(FramesOf("Entered 2").size(), 1u);
  EXPECT_EQ(FramesOf("exit Act").size(), 3u);
  EXPECT_TRUE(FramesOf("Ready").empty()) << "NotifyAnimatorOnFinish is false in the file";
}

TEST_F(AnimatorTest, UnknownOrMismatchedParametersAreLoggedOncePerNameAndChangeNothing) {
  kl::Animator* a = Spawn(kFighter);
  world.Frames(1);
  // The repeated calls are deliberate: three for Jump, two for Guard and two for Speed give one
  // line each, and with MovementSpeed that makes the four expected below. A failed read returns 0
  // or false.
  a->SetBool("Jump", true);
  a->SetBool("Jump", false);
  a->SetTrigger("Jump");
  a->SetTrigger("Guard");  // a bool
  a->ResetTrigger("Guard");
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(a->GetBool("MovementSpeed"));  // a float
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("Guard"));
  EXPECT_EQ(world.ErrorLines(),
            (std::vector<std::string>{
                "Animator on 'Model': no parameter 'Jump' in the controller 'test'",
                "Animator on 'Model': the parameter 'Guard' of the controller 'test' is a bool, "
                "not a trigger",
                "Animator on 'Model': no parameter 'Speed' in the controller 'test'",
                "Animator on 'Model': the parameter 'MovementSpeed' of the controller 'test' is "
                "a float, not a bool"}));

  // Without a controller: logged likewise, nothing plays, the pose is the rest pose.
  auto* bare = kl::GameObject::Create("Bare")->AddComponent<kl::Animator>();
  // Again two calls and one line, the fifth in all. It has its own wording because there is no
  // controller to name.
  bare->SetTrigger("Punch");
  bare->SetTrigger("Punch");
  world.Frames(2);
  EXPECT_EQ(bare->CurrentStateName(), "");
  EXPECT_EQ(bare->Pose(), kl::ArticulatedPose());
  EXPECT_EQ(world.ErrorLines().back(),
            "Animator on 'Bare': no controller, so no parameter 'Punch'");
  EXPECT_EQ(world.ErrorLines().size(), 5u);
}

TEST_F(AnimatorTest, AnEventNobodyAnswersIsLoggedAndPlaybackGoesOn) {
  kl::Animator* a = Spawn(R"({
    "clips": {"Taunt": {"length": 0.2, "loop": true, "events": [{"time": 0.05, "op": "Taunt"}]}},
    "defaultState": "Taunt", "states": [{"name": "Taunt", "clip": "Taunt"}]
  })");
  world.Frames(30);
  // 30 frames are 0.5 s, in which the event at 0.05 s of a 0.2 s loop comes due at 0.05, 0.25 and
  // 0.45 s. Unlike an unknown parameter, it is logged each time.
  EXPECT_EQ(world.ErrorLines(), std::vector<std::string>(3, "SendMessage Taunt has no receiver!"));
  // 0.5 s of a 0.2 s clip is 2.5 loops, so the unanswered events cost no playing time.
  EXPECT_NEAR(a->NormalizedTime(), 2.5f, 1e-4f);
}

}  // namespace
