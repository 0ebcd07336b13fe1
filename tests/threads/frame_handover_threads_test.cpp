// The window's hand-over of built frames to its render thread: the game thread builds each frame
// into one packet while the render thread draws the other, and never writes a packet the render
// thread may be reading. Also built and run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "render/frame_handover.h"

namespace {

// A frame as the game thread builds it: every value its number, so a packet written while it is
// drawn shows mixed numbers.
struct NumberedFrame {
  int number = -1;
  std::vector<int> values;
};

void BuildNumbered(NumberedFrame& frame, int number) {
  frame.number = number;
  frame.values.assign(4096, number);
}

// What the render thread saw, read by the game thread only once the render thread is idle.
struct DrawnFrames {
  std::vector<int> numbers;
  int mixed = 0;  // frames whose values were not all their number
  std::thread::id thread;
  std::atomic<int> finished{0};
  int shown = 0;           // frames shown, each right after it was drawn
  int shownOutOfTurn = 0;  // shows that did not follow a frame's drawing

  void Show() {
    if (shown + 1 != static_cast<int>(numbers.size()) || thread != std::this_thread::get_id())
      ++shownOutOfTurn;
    ++shown;
  }

  void Draw(const NumberedFrame& frame) {
    thread = std::this_thread::get_id();
    long long sum = 0;
    for (int v : frame.values)
      sum += v;
    if (sum != static_cast<long long>(frame.number) * static_cast<long long>(frame.values.size()))
      ++mixed;
    numbers.push_back(frame.number);
    finished.fetch_add(1);
  }
};

TEST(FrameHandoverThreads, EveryFrameIsDrawnOnceInOrderAsItWasBuiltThenShown) {
  DrawnFrames drawn;
  kl::render::FrameHandover<NumberedFrame> handover(
      [&](NumberedFrame& frame) { drawn.Draw(frame); }, [&] { drawn.Show(); });
  constexpr int kFrames = 300;
  for (int i = 0; i < kFrames; ++i) {
    NumberedFrame& building = handover.Building();
    BuildNumbered(building, i);
    handover.Hand();
    // The two packets alternate: the next frame is built into the other one.
    EXPECT_NE(&handover.Building(), &building);
    EXPECT_EQ(&handover.Handed(), &building);
    // At most one frame in flight: every frame before the one just handed has been drawn.
    EXPECT_GE(drawn.finished.load(), i);
  }
  handover.Wait();
  EXPECT_EQ(drawn.finished.load(), kFrames);
  std::vector<int> expected(kFrames);
  for (int i = 0; i < kFrames; ++i)
    expected[static_cast<size_t>(i)] = i;
  EXPECT_EQ(drawn.numbers, expected);
  EXPECT_EQ(drawn.mixed, 0);
  EXPECT_NE(drawn.thread, std::this_thread::get_id());
  EXPECT_EQ(drawn.shown, kFrames);
  EXPECT_EQ(drawn.shownOutOfTurn, 0);
  kl::render::FrameHandover<NumberedFrame>::DrawTime time = handover.TakeDrawTime();
  EXPECT_EQ(time.frames, kFrames);
  EXPECT_GT(time.spent.count(), 0);
  // The drawing's processor time is the render thread's own, within the wall time it took (the
  // two clocks tick apart by a few parts in ten thousand at most).
  EXPECT_GT(time.drawCpu.count(), 0);
  EXPECT_LE(time.drawCpu + time.showCpu, time.spent * 101 / 100);
  EXPECT_EQ(handover.TakeDrawTime().frames, 0) << "taken once";
}

// A job (a screenshot's read-back, the context's set-up and clean-up) runs on the render thread
// after the frame in flight, sees both packets as they were built, and has run when Run returns.
TEST(FrameHandoverThreads, AJobRunsOnTheRenderThreadAfterTheFrameInFlight) {
  DrawnFrames drawn;
  kl::render::FrameHandover<NumberedFrame> handover(
      [&](NumberedFrame& frame) { drawn.Draw(frame); });
  BuildNumbered(handover.Building(), 0);
  handover.Hand();
  BuildNumbered(handover.Building(), 1);  // built, not yet handed over
  std::optional<std::thread::id> jobThread;
  int framesBeforeJob = -1, handed = -1, building = -1;
  handover.Run([&] {
    jobThread = std::this_thread::get_id();
    framesBeforeJob = drawn.finished.load();
    handed = handover.Handed().number;
    building = handover.Building().number;
  });
  ASSERT_TRUE(jobThread.has_value());
  EXPECT_EQ(*jobThread, drawn.thread);
  EXPECT_EQ(framesBeforeJob, 1);
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(building, 1);
  // A job is not a frame.
  EXPECT_EQ(handover.TakeDrawTime().frames, 1);
  handover.Hand();
  handover.Wait();
  EXPECT_EQ(drawn.numbers, (std::vector<int>{0, 1}));
}

// Closing the window with a frame in flight lets that frame finish first.
TEST(FrameHandoverThreads, EndingWaitsForTheFrameInFlight) {
  DrawnFrames drawn;
  {
    kl::render::FrameHandover<NumberedFrame> handover(
        [&](NumberedFrame& frame) { drawn.Draw(frame); });
    for (int i = 0; i < 3; ++i) {
      BuildNumbered(handover.Building(), i);
      handover.Hand();
    }
  }
  EXPECT_EQ(drawn.numbers, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(drawn.mixed, 0);
}

}  // namespace
