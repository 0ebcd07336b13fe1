// The component lifecycle and the order of one frame.
#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "support/test_world.h"

namespace {

using kl::test::TestWorld;

// Records each hook as a "label.Hook" line in one shared list and compares that list with the
// expected order of calls. Recorder writes the lines, the fixture empties the list before each
// test, and a TestWorld advances frames of 1/60 s on demand. Because the list outlives the worlds
// and collects lines from all recorders, tests clear it again just before the part they measure.
// Waking, enabling and disabling show up at once, while starting, updating and destruction need a
// frame to run.
std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

class Recorder : public kl::Component {
  KL_TYPE(Recorder)
  std::string label = "r";

  void Awake() override { Trace().push_back(label + ".Awake"); }
  void OnEnable() override { Trace().push_back(label + ".OnEnable"); }
  void Start() override { Trace().push_back(label + ".Start"); }
  void FixedUpdate() override { Trace().push_back(label + ".FixedUpdate"); }
  void Update() override { Trace().push_back(label + ".Update"); }
  void LateUpdate() override { Trace().push_back(label + ".LateUpdate"); }
  void OnDisable() override { Trace().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Trace().push_back(label + ".OnDestroy"); }
  void Ping(int n) { Trace().push_back(label + ".Ping" + std::to_string(n)); }
  void Tick() { Trace().push_back(label + ".Tick@" + std::to_string(kl::Time::FrameCount())); }

  static void Describe(kl::TypeBuilder<Recorder>& t) {
    // Registered operations can be called by name, which SendMessage and Invoke below depend on.
    t.Field("label", &Recorder::label).Op("Ping", &Recorder::Ping).Op("Tick", &Recorder::Tick);
  }
};
KL_REGISTER(Recorder);

// Only Update: the other passes must not list it.
class UpdateOnly : public kl::Component {
  KL_TYPE(UpdateOnly)
  int updates = 0;
  void Update() override { ++updates; }
};
KL_REGISTER(UpdateOnly);

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Trace().clear(); }
  TestWorld world;

  Recorder* Spawn(const std::string& label, kl::GameObject* parent = nullptr) {
    auto* g = kl::GameObject::Create(label);
    // The parent is set before the component is added, so the recorder wakes in its final place in
    // the tree.
    if (parent) g->transform().SetParent(&parent->transform());
    auto* r = g->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  static int Count(const std::string& entry) {
    return static_cast<int>(std::count(Trace().begin(), Trace().end(), entry));
  }
};

TEST_F(LifecycleTest, OneFrameRunsTheHooksInTheirDocumentedOrder) {
  Spawn("a");
  // AddComponent on an active object wakes it at once (label set afterwards, so "r").
  ASSERT_EQ(Trace(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Trace().clear();
  world.Frames(2);  // at 60 fps the second frame holds the first fixed step (0.033 s > 0.02 s)
  EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate",
                                               "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButWaitsForEnableBeforeStarting) {
  auto* g = kl::GameObject::Create("g");
  // While the object is inactive the new component does not wake, so the label is in place before
  // Awake is written as "x.Awake".
  g->SetActive(false);
  auto* r = g->AddComponent<Recorder>();
  r->label = "x";
  r->SetEnabled(false);
  g->SetActive(true);
  world.Frames(3);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"x.Awake"}));
  r->SetEnabled(true);
  // This is frame 4, which moves game time from 0.05 to 0.067 s and crosses 0.06, so exactly one
  // fixed step runs, after Start and before Update.
  world.Frames(1);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.FixedUpdate",
                                               "x.Update", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndStopsItsHooks) {
  Recorder* parent = Spawn("p");
  Spawn("c", &parent->gameObject());
  world.Frames(1);
  Trace().clear();
  parent->gameObject().SetActive(false);
  // No frame is needed: the hooks run inside SetActive, parent first.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  Trace().clear();
  world.Frames(5);
  EXPECT_TRUE(Trace().empty());
  parent->gameObject().SetActive(true);
  // Coming back runs OnEnable only; Awake is not repeated.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
  Recorder* r = Spawn("d");
  world.Frames(1);
  kl::Ref<Recorder> ref(r);
  kl::Destroy(&r->gameObject());
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_TRUE(r->gameObject().IsBeingDestroyed());
  // Drops the lines of frame 1, so the single d.Update counted at the end belongs to the frame
  // that followed Destroy.
  Trace().clear();
  world.Frames(1);
  EXPECT_FALSE(ref) << "a handle to a destroyed object reads as empty";
  // Destroyed between frames, it still takes part in the next frame and leaves at its end.
  EXPECT_EQ(Count("d.OnDisable"), 1);
  EXPECT_EQ(Count("d.OnDestroy"), 1);
  world.Frames(2);
  EXPECT_EQ(Count("d.Update"), 1);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
  Recorder* p = Spawn("p");
  kl::Ref<Recorder> child(Spawn("c", &p->gameObject()));
  // Only the parent is named here; the child has to go with it and still gets its own OnDestroy.
  kl::Destroy(&p->gameObject());
  world.Frames(1);
  EXPECT_FALSE(child);
  EXPECT_EQ(Count("c.OnDestroy"), 1);
}

TEST_F(LifecycleTest, PassesListOnlyComponentsWithThatHook) {
  auto* g = kl::GameObject::Create("u");
  auto* u = g->AddComponent<UpdateOnly>();
  world.Frames(10);
  EXPECT_EQ(u->updates, 10);
  // The type's hook mask holds the Update bit and nothing else, though the base class offers the
  // other hooks as well.
  EXPECT_EQ(kl::TypeOf<UpdateOnly>().hooks, static_cast<uint32_t>(kl::kHookUpdate));
}

TEST_F(LifecycleTest, SendMessageReachesEveryComponentThatHasTheOperation) {
  auto* g = kl::GameObject::Create("m");
  g->AddComponent<Recorder>()->label = "one";
  g->AddComponent<Recorder>()->label = "two";
  g->AddComponent<UpdateOnly>();
  Trace().clear();
  // UpdateOnly has no such operation and is passed over without an error, since two others
  // received the message.
  g->SendMessage("Ping", 7);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"one.Ping7", "two.Ping7"}));
  // The last argument says that a receiver is not required, so nothing is logged; the same call
  // without it logs one error.
  g->SendMessage("Nobody", {}, false);
  EXPECT_TRUE(world.ErrorLines().empty());
  g->SendMessage("Nobody");
  ASSERT_EQ(world.ErrorLines().size(), 1u);
  EXPECT_EQ(world.ErrorLines()[0], "SendMessage Nobody has no receiver!");
}

TEST_F(LifecycleTest, InvokeRunsOnGameTimeAndCancelInvokeStopsIt) {
  Recorder* r = Spawn("i");
  world.Frames(1);  // frame 1
  Trace().clear();
  r->Invoke("Tick", 0.5f);  // due at 0.5 + 1/60: frame 31
  // Due at 1/60 + 1 s, frame 61, and then every 60 frames: 121, 181 and so on.
  r->InvokeRepeating("Ping", 1.0f, 1.0f);
  world.Frames(29);
  EXPECT_EQ(Count("i.Tick@30"), 0);
  world.Frames(1);
  EXPECT_EQ(Count("i.Tick@31"), 1);
  // 120 more frames end at frame 151, past the calls of frames 61 and 121 but before 181, hence
  // two. Called without an argument, Ping gets 0.
  world.Seconds(2.0);
  EXPECT_EQ(Count("i.Ping0"), 2);
  r->CancelInvoke();
  world.Seconds(3.0);
  EXPECT_EQ(Count("i.Ping0"), 2);
  // The unknown name is reported by the call itself; no frame runs before the error is read.
  r->Invoke("NoSuchOperation", 0.1f);
  EXPECT_EQ(world.ErrorLines().back(),
            "Trying to Invoke method: Recorder.NoSuchOperation couldn't be called.");
}

TEST_F(LifecycleTest, TimeScaleZeroStopsGameTimeAndFixedStepsButNotRealTime) {
  Spawn("t");
  world.Frames(1);
  kl::Time::SetTimeScale(0);
  float game = kl::Time::GameTime();
  float real = kl::Time::RealTimeSinceStart();
  Trace().clear();
  // 60 frames make one real second. Update still runs in each of them, with a delta of zero.
  world.Frames(60);
  EXPECT_EQ(kl::Time::GameTime(), game);
  EXPECT_NEAR(kl::Time::RealTimeSinceStart() - real, 1.0f, 1e-4);
  EXPECT_EQ(Count("t.FixedUpdate"), 0);
  EXPECT_EQ(Count("t.Update"), 60);
  EXPECT_EQ(kl::Time::DeltaTime(), 0.0f);
}

TEST_F(LifecycleTest, FixedStepsKeepPaceWithGameTime) {
  Spawn("f");
  world.Seconds(1.0);
  // One second holds 50 steps of 0.02 s; at half speed the next second adds only 0.5 s of game
  // time, so 25 more.
  EXPECT_EQ(Count("f.FixedUpdate"), 50);
  kl::Time::SetTimeScale(0.5f);
  world.Seconds(1.0);
  EXPECT_EQ(Count("f.FixedUpdate"), 75);
}

// A process-wide static is back at its initial value in every new world.
kl::Static<int> gCounter(5);
TEST(StaticsTest, EveryNewWorldStartsFromTheInitialValues) {
  {
    TestWorld w;
    EXPECT_EQ(*gCounter, 5);
    // Changed in a world that ends with this block, so the value must not carry over into the next
    // one.
    gCounter = 9;
  }
  TestWorld w;
  EXPECT_EQ(*gCounter, 5);
}

}  // namespace
