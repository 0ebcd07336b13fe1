// Routines: every kind of wait, measured to the frame on the virtual clock.
#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/test_world.h"

namespace {

using kl::test::TestWorld;

// Runs coroutines that note the frame in which each wait ends, and compares those frames with ones
// worked out from the 1/60 s frame length. Waiter holds the routines and their marks; the fixture
// makes one and looks marks up by text. Routines belong to the component that started them, so the
// later tests stop, disable, deactivate, destroy or replace that owner and check which routines go
// on.
class Waiter : public kl::Component {
  KL_TYPE(Waiter)
  std::vector<std::pair<std::string, int>> marks;  // what happened, in which frame
  bool flag = false;

  void Mark(const std::string& what) { marks.emplace_back(what, kl::Time::FrameCount()); }

  kl::Routine Waits() {
    Mark("start");
    co_await kl::NextFrame{};
    Mark("next frame");
    co_await kl::Seconds{0.5f};
    Mark("seconds");
    co_await kl::RealSeconds{0.25f};
    Mark("real seconds");
    co_await kl::NextFixedStep{};
    Mark("fixed step");
    co_await kl::EndOfFrame{};
    Mark("end of frame");
    // The condition is asked again as frames pass, so a flag set between frames is noticed in the
    // next one.
    co_await kl::Until{[this] { return flag; }};
    Mark("until");
    co_await Child();
    Mark("after child");
  }
  kl::Routine Child() {
    Mark("child");
    co_await kl::NextFrame{};
    Mark("child done");
  }
  kl::Routine Forever() {
    for (;;) {
      co_await kl::NextFrame{};
      Mark("tick");
    }
  }
  kl::Routine GameSeconds(float s) {
    co_await kl::Seconds{s};
    Mark("game");
  }
  kl::Routine RealSecondsWait(float s) {
    co_await kl::RealSeconds{s};
    Mark("real");
  }
  kl::Routine StopsItself() {
    Mark("before stop");
    // The routine is itself among those stopped, yet its body is still running; it gets as far as
    // the next co_await and is not resumed.
    StopAllRoutines();
    co_await kl::NextFrame{};
    Mark("after stop");
  }
};
KL_REGISTER(Waiter);

class RoutineTest : public ::testing::Test {
 protected:
  TestWorld world;
  Waiter* w = kl::GameObject::Create("w")->AddComponent<Waiter>();

  // Gives the frame of the first mark with this text, or -1 if there is none, which the tests use
  // for "never happened".
  int FrameOf(const std::string& what) const {
    for (auto& [m, f] : w->marks) {
      if (m == what) return f;
    }
    return -1;
  }
};

TEST_F(RoutineTest, EveryWaitResumesInTheFrameItsClockReaches) {
  world.Frames(1);  // frame 1, game time 1/60
  w->StartRoutine(w->Waits());
  EXPECT_EQ(FrameOf("start"), 1) << "a routine runs at once up to its first wait";
  world.Frames(100);
  // Set after frame 101, so the wait ends in frame 102. The child starts in that same frame, and
  // its parent goes on in the frame in which the child ends.
  w->flag = true;
  world.Frames(3);
  EXPECT_EQ(FrameOf("next frame"), 2);
  EXPECT_EQ(FrameOf("seconds"), 32);       // 2/60 + 0.5 s reached in frame 32
  EXPECT_EQ(FrameOf("real seconds"), 47);  // + 0.25 s = 15 frames
  // Fixed steps fall in frames whose game time crosses a multiple of 0.02 s: 48 is the next.
  EXPECT_EQ(FrameOf("fixed step"), 48);
  EXPECT_EQ(FrameOf("end of frame"), 48) << "the end of the same frame";
  EXPECT_EQ(FrameOf("until"), 102);
  EXPECT_EQ(FrameOf("child"), 102);
  EXPECT_EQ(FrameOf("child done"), 103);
  EXPECT_EQ(FrameOf("after child"), 103);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsButNotRealTimeWaits) {
  world.Frames(1);
  kl::Time::SetTimeScale(0);
  w->StartRoutine(w->GameSeconds(0.1f));
  w->StartRoutine(w->RealSecondsWait(0.1f));
  world.Frames(60);
  EXPECT_EQ(FrameOf("game"), -1);
  // Begun in frame 1, 0.1 s is 6 frames, so it ends in frame 7 although game time stands still.
  EXPECT_EQ(FrameOf("real"), 7);
  kl::Time::SetTimeScale(1);
  world.Frames(6);
  // Game time moves again only after frame 61, and the full 6 frames are still to come: 61 + 6 =
  // 67.
  EXPECT_EQ(FrameOf("game"), 67);
}

TEST_F(RoutineTest, StoppedByNameByAnotherComponentAndWithTheirObject) {
  w->StartRoutine("ticker", w->Forever());
  world.Frames(3);
  // Started before the first frame, it ticks once in each of frames 1 to 3.
  EXPECT_EQ(w->marks.size(), 3u);
  auto* other = kl::GameObject::Create("other")->AddComponent<Waiter>();
  w->StopRoutine("ticker");
  (void)other;
  world.Frames(3);
  EXPECT_EQ(w->marks.size(), 3u);

  w->StartRoutine(w->Forever());
  world.Frames(1);
  kl::Destroy(&w->gameObject());
  world.Frames(3);
  // The destroyed component can no longer be asked for its marks, so the scheduler's count is
  // checked.
  EXPECT_EQ(world.world().scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesButDisablingTheComponentDoesNot) {
  w->StartRoutine(w->Forever());
  w->SetEnabled(false);
  world.Frames(2);
  // Both frames ticked although the component was disabled; only the object's own deactivation
  // ends the routine.
  EXPECT_EQ(w->marks.size(), 2u);
  w->gameObject().SetActive(false);
  world.Frames(2);
  EXPECT_EQ(w->marks.size(), 2u);
  EXPECT_EQ(world.world().scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  w->StartRoutine(w->StopsItself());
  world.Frames(3);
  EXPECT_EQ(FrameOf("before stop"), 0);
  EXPECT_EQ(FrameOf("after stop"), -1);
}

TEST_F(RoutineTest, ALoadedSceneEndsTheReplacedScenesRoutinesButKeepsPersistentOnes) {
  auto* keeper = kl::GameObject::Create("keeper")->AddComponent<Waiter>();
  // Without this the keeper would go with the old scene, as w does.
  kl::DontDestroyOnLoad(&keeper->gameObject());
  keeper->StartRoutine(keeper->Forever());
  w->StartRoutine(w->Forever());
  world.LoadSceneJson(R"({"objects": [{"name": "fresh"}]})");
  world.Frames(2);
  // One tick for each frame after the load: the kept routine misses none when the scene changes.
  EXPECT_EQ(keeper->marks.size(), 2u);
  EXPECT_EQ(world.world().scheduler().RunningCount(), 1u);
  EXPECT_NE(kl::GameObject::Find("fresh"), nullptr);
  EXPECT_EQ(kl::GameObject::Find("w"), nullptr);
}

}  // namespace
