// Pad buttons and sticks as a component's Update reads them: a press counts in exactly one
// frame, a quick tap still holds for a frame, and axis values arrive with the frame's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_device.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

using kl::KeyCode;
using kl::engine::InputDevice;

// What Update saw of pad button 2 and the horizontal stick, one entry a frame.
class UiPadProbe : public kl::Component {
  KL_TYPE(UiPadProbe)
  std::vector<std::string> seen;
  void Update() override {
    std::string s;
    s += kl::Input::GetKeyDown(KeyCode::JoystickButton2) ? "D" : "-";
    s += kl::Input::GetKey(KeyCode::JoystickButton2) ? "H" : "-";
    s += kl::Input::GetKeyUp(KeyCode::JoystickButton2) ? "U" : "-";
    s += " " + std::to_string(kl::Input::GetAxis("Joypad Left-Right"));
    seen.push_back(s);
  }
};
KL_REGISTER(UiPadProbe);

class PadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = kl::GameObject::Create("Pad")->AddComponent<UiPadProbe>();
    world.Frames(1);
    probe->seen.clear();
  }
  kl::test::TestWorld world;
  UiPadProbe* probe = nullptr;
  InputDevice& pad = InputDevice::Get();
};

TEST_F(PadInputTest, AHeldButtonIsPressedInOneFrameAndReleasedInOne) {
  pad.QueueKey(KeyCode::JoystickButton2, true);
  pad.SetAxis("Joypad Left-Right", 0.5f);
  EXPECT_FALSE(kl::Input::GetKey(KeyCode::JoystickButton2)) << "nothing changes between frames";
  EXPECT_EQ(kl::Input::GetAxis("Joypad Left-Right"), 0);
  world.Frames(2);
  pad.QueueKey(KeyCode::JoystickButton2, false);
  pad.SetAxis("Joypad Left-Right", -3);  // beyond the stick's travel
  world.Frames(2);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"DH- 0.500000", "-H- 0.500000", "--U -1.000000",
                                                   "--- -1.000000"}));
}

TEST_F(PadInputTest, ATapBetweenTwoFramesStillHoldsTheButtonForOneFrame) {
  pad.QueueKey(KeyCode::JoystickButton2, true);
  pad.QueueKey(KeyCode::JoystickButton2, false);
  world.Frames(3);
  pad.QueueTap(KeyCode::JoystickButton2);
  // Pressed again before the next frame: the release in between is not lost either.
  pad.QueueKey(KeyCode::JoystickButton2, true);
  world.Frames(3);
  EXPECT_EQ(probe->seen,
            (std::vector<std::string>{"DH- 0.000000", "--U 0.000000", "--- 0.000000",
                                      "DH- 0.000000", "DHU 0.000000", "-H- 0.000000"}));
}

}  // namespace
