// Holding the game (something in front of it, as a full-screen ad is on a phone): held frames
// run none of the game and move none of its clock (the device's UTC clock runs on), the input
// queued during them never reaches it nor the input watcher (what replays record), only a
// release of what the game saw pressed waits for it, and what holds it gets that input instead.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_device.h"
#include "engine/input/input_watch.h"
#include "engine/input/pointer_input.h"
#include "platform/input.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace {

namespace PointerInput = kl::engine::PointerInput;
using kl::KeyCode;

std::vector<std::string>& HoldHeard() {
  static std::vector<std::string> heard;
  return heard;
}

// Counts its updates, writes down the keys it sees go down and up, and runs a routine that
// waits one second of game time.
class HoldProbe : public kl::Component {
  KL_TYPE(HoldProbe)
 public:
  int updates = 0;
  bool waited = false;
  void Start() override { StartRoutine(WaitASecond()); }
  void Update() override {
    ++updates;
    for (KeyCode k : {KeyCode::X, KeyCode::Z}) {
      const std::string name = k == KeyCode::X ? "X" : "Z";
      if (kl::Input::GetKeyDown(k)) HoldHeard().push_back(name + " down");
      if (kl::Input::GetKeyUp(k)) HoldHeard().push_back(name + " up");
    }
  }
  static void Describe(kl::TypeBuilder<HoldProbe>&) {}

 private:
  kl::Routine WaitASecond() {
    co_await kl::Seconds{1.0f};
    waited = true;
  }
};
KL_REGISTER(HoldProbe);

// The whole screen takes the pointer and writes down what it is sent.
class HoldPad : public kl::Component, public kl::IPointerDownHandler, public kl::IPointerUpHandler {
  KL_TYPE(HoldPad)
 public:
  void OnPointerDown(const kl::PointerEventData& e) override {
    HoldHeard().push_back("pointer " + std::to_string(e.pointerId) + " down");
  }
  void OnPointerUp(const kl::PointerEventData& e) override {
    HoldHeard().push_back("pointer " + std::to_string(e.pointerId) + " up");
  }
  static void Describe(kl::TypeBuilder<HoldPad>&) {}
};
KL_REGISTER(HoldPad);

// What a replay recorder would write.
class HoldWatcher : public kl::engine::InputWatcher {
 public:
  HoldWatcher() { kl::engine::SetInputWatcher(this); }
  ~HoldWatcher() override { kl::engine::SetInputWatcher(nullptr); }
  void Key(KeyCode key, bool down) override {
    heard.push_back(std::string(key == KeyCode::X ? "X" : "Z") + (down ? " down" : " up"));
  }
  void Axis(const std::string& name, float value) override {
    heard.push_back(name + " " + std::to_string(value));
  }
  void Pointer(const kl::engine::PointerEvent& e) override {
    heard.push_back("pointer " + std::to_string(e.pointerId));
  }
  std::vector<std::string> heard;
};

constexpr const char* kHoldScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "HoldProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pad", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}, {"type": "HoldPad"}]}]}]})";

class HoldTest : public testing::Test {
 protected:
  void SetUp() override {
    HoldHeard().clear();
    world.LoadSceneJson(kHoldScene, "Hold");
    world.Frames(2);
    probe = kl::FindObjectOfType<HoldProbe>();
    ASSERT_NE(probe, nullptr);
  }
  kl::test::TestWorld world;
  HoldProbe* probe = nullptr;
};

TEST_F(HoldTest, HeldFramesRunNoGameAndMoveOnlyTheWallClockAndTheGameGoesOnWhereItStood) {
  world.Seconds(0.5);
  const kl::TimeState before = world.world().time();
  const int updates = probe->updates;
  const kl::Time::UtcClock::time_point utc = kl::Time::UtcNow();
  world.world().SetHeld(true);
  world.Seconds(3);
  EXPECT_NEAR(std::chrono::duration<double>(kl::Time::UtcNow() - utc).count(), 3, 1e-3)
      << "the device's clock does not stop for what holds the game";
  const kl::TimeState& t = world.world().time();
  EXPECT_EQ(probe->updates, updates);
  EXPECT_EQ(t.frame, before.frame);
  EXPECT_EQ(t.gameTime, before.gameTime);
  EXPECT_EQ(t.realTime, before.realTime);
  EXPECT_NEAR(t.wallTime, before.wallTime + 3, 1e-6);
  EXPECT_EQ(kl::Time::TimeScale(), 1.0f) << "the time scale is not how the game is held";
  EXPECT_FALSE(probe->waited) << "a second of game time has not passed for the game";

  world.world().SetHeld(false);
  world.Seconds(0.45);
  EXPECT_FALSE(probe->waited);
  world.Seconds(0.1);
  EXPECT_TRUE(probe->waited) << "the routine resumes a second of game time after it began";
  EXPECT_GT(probe->updates, updates);
}

TEST_F(HoldTest, InputDuringAHoldNeverReachesTheGameButWhatItHeldIsReleasedAfter) {
  HoldWatcher watcher;
  kl::engine::InputDevice& device = kl::engine::InputDevice::Get();
  device.QueueKey(KeyCode::Z, true);
  PointerInput::QueueDown(1, {640, 360});
  world.Frames(1);
  ASSERT_EQ(HoldHeard(), (std::vector<std::string>{"pointer 1 down", "Z down"}));
  ASSERT_EQ(watcher.heard, (std::vector<std::string>{"Z down", "pointer 1"}));

  world.world().SetHeld(true);
  device.QueueTap(KeyCode::X);
  device.QueueKey(KeyCode::Z, false);
  PointerInput::QueueUp(1, {640, 360});
  PointerInput::QueueDown(2, {100, 100});
  PointerInput::QueueUp(2, {100, 100});
  world.Frames(1);
  EXPECT_TRUE(device.PressedWhileHeld(KeyCode::X)) << "what holds the game sees the press";
  EXPECT_EQ(PointerInput::HeldEvents().size(), 3u);
  device.QueueKey(KeyCode::X, true);
  world.Frames(30);
  EXPECT_EQ(HoldHeard().size(), 2u) << "the game heard nothing while held";
  EXPECT_EQ(watcher.heard.size(), 2u) << "nothing of a held frame is recorded";

  world.world().SetHeld(false);
  world.Frames(2);
  EXPECT_EQ(HoldHeard(),
            (std::vector<std::string>{"pointer 1 down", "Z down", "pointer 1 up", "Z up"}))
      << "X was pressed during the hold only; Z and the first finger were let go then";
  EXPECT_EQ(watcher.heard, (std::vector<std::string>{"Z down", "pointer 1", "Z up", "pointer 1"}));
  EXPECT_FALSE(kl::Input::GetKey(KeyCode::X));
  EXPECT_FALSE(kl::Input::GetKey(KeyCode::Z));
  EXPECT_FALSE(device.PressedWhileHeld(KeyCode::X));
}

}  // namespace
