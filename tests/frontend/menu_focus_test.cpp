// Keyboard and pad use of the interface: the focus steps between the buttons the player can
// see, never to one a dialog covers; Return or pad A presses the focused button; the keys of
// pause (and Escape and pad B while no action holds them) press the frontmost way back.
#include <gtest/gtest.h>

#include "core/ControlBindings.h"
#include "engine/input/input_device.h"
#include "frontend/MenuFocus.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

using kl::KeyCode;

// Two buttons side by side, each opening its own panel, and a way back that opens a third; a
// dialog over the left half with a button of its own and its own way back.
constexpr const char* kInterface = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuFocus", "frame": 90}], "children": [
    {"name": "Left", "components": [
      {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "PanelToggle", "id": 11, "panel": 51},
      {"type": "Button", "onClick": [{"target": 11, "op": "Open"}]}]},
    {"name": "Right", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "PanelToggle", "id": 12, "panel": 52},
      {"type": "Button", "onClick": [{"target": 12, "op": "Open"}]}]},
    {"name": "Back", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "PanelToggle", "id": 13, "panel": 53}, {"type": "MenuBackButton"},
      {"type": "Button", "onClick": [{"target": 13, "op": "Open"}]}]},
    {"id": 40, "name": "Dialog", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}], "children": [
      {"name": "Ok", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [200, 100]},
        {"type": "Image"}, {"type": "PanelToggle", "id": 14, "panel": 54},
        {"type": "Button", "onClick": [{"target": 14, "op": "Open"}]}]},
      {"name": "Close", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 100]},
        {"type": "Image"}, {"type": "PanelToggle", "id": 15, "panel": 40}, {"type": "MenuBackButton"},
        {"type": "Button", "onClick": [{"target": 15, "op": "Close"}]}]}]},
    {"name": "Focus", "active": false, "components": [
      {"type": "RectTransform", "id": 90}]}]},
  {"id": 51, "name": "LeftOpened", "active": false},
  {"id": 52, "name": "RightOpened", "active": false},
  {"id": 53, "name": "BackOpened", "active": false},
  {"id": 54, "name": "OkOpened", "active": false}
]})";

// Every button but the dialog's Close opens a panel of its own, so a test learns which button was
// pressed from which panel has become active. Keys and the stick go in through the input device
// and results are read from the scene, so MenuFocus is never called directly.
class MenuFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(kInterface);
    world.Frames(1);
  }
  // A tap is only queued here, so frames must run before it has an effect; after the two frames a
  // test can check the result at once.
  void Tap(KeyCode key) {
    kl::engine::InputDevice::Get().QueueTap(key);
    world.Frames(2);
  }
  // The panels are in the scene from the start but inactive, and Find passes over inactive
  // objects, so a hit means that a press activated the panel.
  bool Opened(const char* name) { return kl::GameObject::Find(name) != nullptr; }
  // The button the focus frame lies over, or "" when it is hidden.
  std::string Focused() {
    kl::GameObject* frame = kl::GameObject::Find("Focus");
    if (!frame) return "";
    // The frame is moved under the button it marks, so its parent's name tells which button has
    // the focus.
    return frame->transform().Parent()->gameObject().Name();
  }

  kl::test::TestWorld world;
};

TEST_F(MenuFocusTest, ArrowsStepBetweenTheSeenButtonsAndReturnPressesTheFocusedOne) {
  EXPECT_EQ(Focused(), "") << "no frame before a key is used";
  // With nothing focused, the key's direction does not matter: Right lands on the left button
  // because that one comes first.
  Tap(KeyCode::Right);
  EXPECT_EQ(Focused(), "Left") << "the first step focuses the first seen button";
  Tap(KeyCode::Right);
  EXPECT_EQ(Focused(), "Right");
  Tap(KeyCode::Right);
  EXPECT_EQ(Focused(), "Right") << "nothing further right";
  Tap(KeyCode::Return);
  EXPECT_TRUE(Opened("RightOpened"));
  EXPECT_FALSE(Opened("LeftOpened"));
  // Back lies at y = -250, below Right at y = 0, so position alone would make it the next step
  // down; its MenuBackButton keeps it out.
  Tap(KeyCode::Down);
  EXPECT_EQ(Focused(), "Right") << "the way back is pressed by its own key, not stepped to";
}

TEST_F(MenuFocusTest, ADialogHidesWhatItCoversAndTakesTheWayBack) {
  // The dialog is still inactive, so it is reached through its parent's transform, not by a global
  // Find. Its anchors span the left half of the canvas, which covers Left (x from -400 to -200)
  // and leaves Right (200 to 400) free.
  kl::GameObject::Find("Canvas")->transform().Find("Dialog")->gameObject().SetActive(true);
  Tap(KeyCode::Left);
  EXPECT_EQ(Focused(), "Right") << "the first seen button: the left one is covered";
  Tap(KeyCode::Left);
  EXPECT_EQ(Focused(), "Ok");
  Tap(KeyCode::Down);
  EXPECT_EQ(Focused(), "Ok") << "the covered left button and the dialog's way back are not steps";
  Tap(KeyCode::Right);
  EXPECT_EQ(Focused(), "Right") << "the uncovered half stays in reach";
  // Both Close and Back are ways back at this point. Only Close may react, and it deactivates the
  // dialog it belongs to, so Close can no longer be found either.
  Tap(KeyCode::JoystickButton6);
  EXPECT_FALSE(Opened("BackOpened")) << "the frontmost way back is the dialog's";
  EXPECT_EQ(kl::GameObject::Find("Close"), nullptr) << "the dialog closed";
  // With the dialog gone, Back is the frontmost way back, so the same kind of key now reaches it.
  Tap(KeyCode::Escape);
  EXPECT_TRUE(Opened("BackOpened"));
}

TEST_F(MenuFocusTest, AHeldStickStepsOnceUntilItReturnsToTheCentre) {
  auto& pad = kl::engine::InputDevice::Get();
  pad.SetAxis("Joypad Left-Right", 1);
  // Five frames with the stick held must give one step. A step on each frame would have gone on
  // from Left to Right.
  world.Frames(5);
  EXPECT_EQ(Focused(), "Left");
  pad.SetAxis("Joypad Left-Right", 0);
  // A frame has to run with the axis at 0, or the return to the centre would go unseen and the
  // next push would not count as new.
  world.Frames(1);
  pad.SetAxis("Joypad Left-Right", 1);
  world.Frames(5);
  EXPECT_EQ(Focused(), "Right");
  Tap(KeyCode::JoystickButton0);
  EXPECT_TRUE(Opened("RightOpened"));
}

TEST_F(MenuFocusTest, TheWayBackFollowsThePauseBindingAndSparesKeysOfOtherActions) {
  Tap(KeyCode::JoystickButton1);
  EXPECT_FALSE(Opened("BackOpened")) << "pad B defends by default: it does not go back as well";
  ControlBindings::Bind(ControlAction::Pause, KeyCode::P);
  Tap(KeyCode::P);
  EXPECT_TRUE(Opened("BackOpened")) << "the key pause was bound to";
  // The panel is closed again so that the last check can only pass through a new press.
  kl::GameObject::Find("BackOpened")->SetActive(false);
  // Moving Defend to another button leaves pad B without an action, which is what lets it go back.
  ControlBindings::Bind(ControlAction::Defend, KeyCode::JoystickButton3);
  Tap(KeyCode::JoystickButton1);
  EXPECT_TRUE(Opened("BackOpened")) << "pad B, once no action holds it";
}

}  // namespace
