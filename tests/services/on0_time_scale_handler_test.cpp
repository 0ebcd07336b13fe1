// The main-thread hand-over queue: due times on the unscaled clock, order, failures.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/time.h"
#include "services/quality/On0TimeScaleHandler.h"
#include "support/test_world.h"

namespace {

using Halvane::Quality::On0TimeScaleHandler;
using Halvane::Quality::TimeScaleHandlerData;
using kl::test::TestWorld;

// The actions record the frame in which they ran, so a test can check both their order and their
// exact moment.
class HandlerTest : public ::testing::Test {
 protected:
  TestWorld world;
  std::vector<std::pair<std::string, int>> ran;  // action, frame
  // The frame is read when the action runs, not when it is queued. The text is copied into the
  // closure, but this is captured as a pointer, so actions must not outlive the fixture.
  std::function<void()> Note(std::string what) {
    return [this, what] { ran.emplace_back(what, kl::Time::FrameCount()); };
  }
};

TEST_F(HandlerTest, InstanceIsCreatedOnceAndKeptAcrossSceneLoads) {
  On0TimeScaleHandler* h = On0TimeScaleHandler::Instance();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->gameObject().Name(), "On0TimeScaleHandler");
  EXPECT_EQ(On0TimeScaleHandler::Instance(), h);
  world.LoadSceneJson(R"({"objects": []})");
  world.Frames(1);
  EXPECT_EQ(On0TimeScaleHandler::Instance(), h);
  // A second handler destroys its own object.
  auto* extra = kl::GameObject::Create("extra");
  // The duplicate goes away with its whole object, so the handler must not be put on an object
  // that carries anything else.
  extra->AddComponent<On0TimeScaleHandler>();
  world.Frames(1);
  EXPECT_EQ(kl::GameObject::Find("extra"), nullptr);
  EXPECT_EQ(kl::FindObjectsOfType<On0TimeScaleHandler>().size(), 1u);
}

TEST_F(HandlerTest, ZeroDelayAndAsSoonAsPossibleBothRunOnTheNextFrameInQueueOrder) {
  On0TimeScaleHandler* h = On0TimeScaleHandler::Instance();
  // Brings the clock to frame 1, so entries queued now are expected in frame 2.
  world.Frames(1);
  h->Run(0, Note("zero"));
  h->Run(Note("asap"));
  // Run only queues: even a delay of 0 does not call the action from inside Run.
  EXPECT_TRUE(ran.empty());
  world.Frames(1);
  EXPECT_EQ(ran, (std::vector<std::pair<std::string, int>>{{"zero", 2}, {"asap", 2}}));
}

TEST_F(HandlerTest, DelaysCountRealTimeEvenWithTheTimeScaleAtZero) {
  On0TimeScaleHandler* h = On0TimeScaleHandler::Instance();
  kl::Time::SetTimeScale(0);
  h->Run(35, Note("timeout"));
  world.Frames(1);  // frame 1 sees the entry: due 35 s later
  world.Seconds(35.0);
  EXPECT_TRUE(ran.empty()) << "due strictly after 35 s";
  world.Frames(1);
  ASSERT_EQ(ran.size(), 1u);
  // Frame 1 starts the wait, and 35 s at 60 frames a second end on frame 2101, exactly at the due
  // time. Since that is not yet past it, the action runs one frame later, in 2102.
  EXPECT_EQ(ran[0].second, 1 + 35 * 60 + 1);
}

TEST_F(HandlerTest, TheWaitStartsWhenAFrameFirstSeesTheEntry) {
  On0TimeScaleHandler* h = On0TimeScaleHandler::Instance();
  h->Run(TimeScaleHandlerData(1.0f, Note("late")));
  // No frame for a while (the game in the background): nothing counts yet.
  world.Frames(1);
  world.Seconds(1.0);
  EXPECT_TRUE(ran.empty());
  world.Frames(1);
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(HandlerTest, ActionsQueuedByAnActionRunInTheSameWalkAndFailuresDoNotStopTheQueue) {
  On0TimeScaleHandler* h = On0TimeScaleHandler::Instance();
  // Queued first, so that the two entries behind it prove the walk goes on after an exception.
  h->Run([] { throw std::runtime_error("boom"); });
  h->Run([this, h] {
    Note("outer")();
    // Added while the queue is being walked and still run in frame 1, so the walk has to cope with
    // a list that grows under it.
    h->Run(Note("inner"));
  });
  h->Run(TimeScaleHandlerData(0, nullptr));  // an entry without an action is just removed
  world.Frames(1);
  EXPECT_EQ(ran, (std::vector<std::pair<std::string, int>>{{"outer", 1}, {"inner", 1}}));
  // The entry that threw and the one without an action are removed like the others; a failed
  // action is not tried again.
  EXPECT_TRUE(h->runnables.empty());
  EXPECT_EQ(world.ErrorLines(),
            std::vector<std::string>{"On0TimeScaleHandler: a queued action failed: boom"});
  world.Frames(2);
  EXPECT_EQ(ran.size(), 2u) << "nothing runs twice";
}

}  // namespace
