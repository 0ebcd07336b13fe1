// Keyboard and pad playing the on-screen controls through pointers of their own, beside the
// mouse and touches.
#include "app/lib/windowed/control_binding.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/script/script.h"
#include "core/ControlBindings.h"
#include "core/InputEvents.h"
#include "engine/input/pointer_input.h"
#include "engine/sdl/sdl_library.h"
#include "frontend/ControlsPage.h"
#include "platform/game_object.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "player/input/InputManager.h"
#include "player/input/UIButton.h"
#include "render/device_input.h"
#include "support/test_world.h"

namespace kl {
namespace {

// A canvas at one unit per pixel with a punch button at (100, 100), a kick button at (300, 100)
// and a joystick of radius 40 at (640, 200), with the scene's input manager; the canvas keeps the
// controls out of the way of keyboard and pad players.
constexpr const char* kControls = R"({"objects": [
  {"id": 1, "name": "InputManager", "components": [{"type": "InputManager"}]},
  {"id": 2, "name": "Canvas", "components": [{"type": "RectTransform"},
    {"type": "Canvas", "referenceResolution": [0, 0]}, {"type": "TouchControlsVisibility"}],
   "children": [
    {"id": 3, "name": "Punch", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [80, 80]},
      {"type": "Image"}, {"type": "UIButton", "actionDown": "PUNCH"}]},
    {"id": 4, "name": "Kick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [300, 100], "sizeDelta": [80, 80]},
      {"type": "Image"}, {"type": "UIButton", "actionDown": "KICK"}]},
    {"id": 5, "name": "Stick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [640, 200], "sizeDelta": [120, 120]},
      {"type": "Image"}, {"type": "UIJoystick", "handle": 7, "radius": 40}],
     "children": [{"id": 6, "name": "Knob", "components": [
       {"type": "RectTransform", "id": 7, "sizeDelta": [40, 40]}, {"type": "Image"}]}]}
  ]}
]})";

class ControlBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.LoadSceneJson(kControls);
    world_.Frames(1);
  }
  bool Pressed(const char* name) {
    return GameObject::Find(name)->GetComponent<UIButton>()->pressed;
  }
  // The opacity the punch button and the joystick's knob are drawn with.
  float PunchAlpha() { return GameObject::Find("/Canvas/Punch")->GetComponent<Image>()->color.a; }
  float KnobAlpha() {
    return GameObject::Find("/Canvas/Stick/Knob")->GetComponent<Image>()->color.a;
  }
  Vector2 Dir() { return GameObject::Find("InputManager")->GetComponent<InputManager>()->dir; }
  void Step() {
    binding_.Apply();
    world_.Frames(1);
  }

  test::TestWorld world_;
  app::ControlBinding binding_;
};

TEST_F(ControlBindingTest, KeysAndPadButtonsHoldTheButtonOfTheirAction) {
  const struct {
    KeyCode key;
    const char* button;
  } cases[] = {{KeyCode::Z, "/Canvas/Punch"},
               {KeyCode::JoystickButton2, "/Canvas/Punch"},
               {KeyCode::X, "/Canvas/Kick"},
               {KeyCode::JoystickButton3, "/Canvas/Kick"}};
  for (const auto& c : cases) {
    binding_.SetKey(c.key, true);
    Step();
    EXPECT_TRUE(Pressed(c.button)) << c.button;
    Step();
    EXPECT_TRUE(Pressed(c.button)) << "held, not tapped: " << c.button;
    binding_.SetKey(c.key, false);
    Step();
    EXPECT_FALSE(Pressed(c.button)) << c.button;
  }
}

TEST_F(ControlBindingTest, KeyAndPadForOneButtonReleaseItOnlyWhenBothAreUp) {
  binding_.SetKey(KeyCode::Z, true);
  binding_.SetKey(KeyCode::JoystickButton2, true);
  Step();
  binding_.SetKey(KeyCode::Z, false);
  Step();
  EXPECT_TRUE(Pressed("/Canvas/Punch"));
  binding_.SetKey(KeyCode::JoystickButton2, false);
  Step();
  EXPECT_FALSE(Pressed("/Canvas/Punch"));
}

TEST_F(ControlBindingTest, AKeyDoesNotReleaseWhatTheMouseHolds) {
  engine::PointerInput::QueueDown(kMousePointerId, {300, 100});
  binding_.SetKey(KeyCode::Z, true);
  Step();
  ASSERT_TRUE(Pressed("/Canvas/Kick"));
  ASSERT_TRUE(Pressed("/Canvas/Punch"));
  binding_.SetKey(KeyCode::Z, false);
  Step();
  EXPECT_FALSE(Pressed("/Canvas/Punch"));
  EXPECT_TRUE(Pressed("/Canvas/Kick"));
}

TEST_F(ControlBindingTest, ArrowsAndStickPushTheJoystick) {
  binding_.SetKey(KeyCode::Right, true);
  Step();
  EXPECT_NEAR(Dir().x, 1, 1e-4);
  EXPECT_NEAR(Dir().y, 0, 1e-4);
  binding_.SetKey(KeyCode::Up, true);
  Step();
  EXPECT_NEAR(Dir().x, 0.7071f, 1e-3);
  EXPECT_NEAR(Dir().y, 0.7071f, 1e-3);
  binding_.SetKey(KeyCode::Right, false);
  binding_.SetKey(KeyCode::Up, false);
  Step();
  Step();
  EXPECT_EQ(Dir().x, 0);
  EXPECT_EQ(Dir().y, 0);

  // The stick, with a small dead zone; the arrows win over it.
  binding_.SetStick({0.1f, 0.1f});
  Step();
  EXPECT_EQ(Dir().x, 0);
  binding_.SetStick({0, -0.9f});
  Step();
  EXPECT_NEAR(Dir().y, -1, 1e-4);
  binding_.SetKey(KeyCode::Left, true);
  Step();
  EXPECT_NEAR(Dir().x, -1, 1e-4);
}

TEST_F(ControlBindingTest, ReleaseAllLetsGoOfEverything) {
  binding_.SetKey(KeyCode::Z, true);
  binding_.SetKey(KeyCode::Left, true);
  Step();
  binding_.ReleaseAll();
  world_.Frames(2);
  EXPECT_FALSE(Pressed("/Canvas/Punch"));
  EXPECT_EQ(Dir().x, 0);
}

TEST_F(ControlBindingTest, KeysAndThePadHideTheControlsAndAPressShowsThem) {
  Step();
  ASSERT_EQ(PunchAlpha(), 1);
  binding_.SetKey(KeyCode::Z, true);
  Step();
  EXPECT_EQ(PunchAlpha(), 0);
  EXPECT_EQ(KnobAlpha(), 0);
  EXPECT_TRUE(Pressed("/Canvas/Punch")) << "a hidden button still takes the key";
  binding_.SetKey(KeyCode::Z, false);
  Step();
  EXPECT_EQ(PunchAlpha(), 0) << "they stay hidden after the key is up";

  // A finger or the mouse brings them back, as authored.
  binding_.PointerPressed();
  engine::PointerInput::QueueDown(kMousePointerId, {300, 100});
  Step();
  EXPECT_EQ(PunchAlpha(), 1);
  EXPECT_EQ(KnobAlpha(), 1);
  EXPECT_TRUE(Pressed("/Canvas/Kick"));

  // The pad's stick hides them too, but not within its dead zone.
  binding_.SetStick({0.1f, 0});
  Step();
  EXPECT_EQ(PunchAlpha(), 1);
  binding_.SetStick({0.8f, 0});
  Step();
  EXPECT_EQ(PunchAlpha(), 0);
}

TEST_F(ControlBindingTest, KeysFollowTheBindingsTheyWereGiven) {
  ControlBindings::Bind(ControlAction::Punch, KeyCode::Q);
  ControlBindings::Bind(ControlAction::WalkRight, KeyCode::D);
  binding_.SetKey(KeyCode::Z, true);
  Step();
  EXPECT_FALSE(Pressed("/Canvas/Punch")) << "Z no longer punches";
  binding_.SetKey(KeyCode::Z, false);
  binding_.SetKey(KeyCode::Q, true);
  binding_.SetKey(KeyCode::D, true);
  Step();
  EXPECT_TRUE(Pressed("/Canvas/Punch"));
  EXPECT_NEAR(Dir().x, 1, 1e-4);
}

TEST_F(ControlBindingTest, AKeyPressedForTheControlsPageToBindPlaysNothing) {
  auto* page = GameObject::Create("ControlsPage")->AddComponent<ControlsPage>();
  page->Listen(static_cast<int>(ControlAction::Kick));
  binding_.SetKey(KeyCode::Z, true);
  Step();
  EXPECT_FALSE(Pressed("/Canvas/Punch"));
  binding_.SetKey(KeyCode::Z, false);
  page->gameObject().SetActive(false);
  binding_.SetKey(KeyCode::Z, true);
  Step();
  EXPECT_TRUE(Pressed("/Canvas/Punch")) << "once the page no longer waits";
}

// A game pad through SDL's game-controller layer, as SDL's virtual pad: plugged in while the
// game runs, its d-pad and its left stick walk and its X button punches; unplugged, it lets go
// of what it held.
TEST_F(ControlBindingTest, APadPluggedInWalksAndPunchesAndLetsGoWhenUnplugged) {
  std::string sdlError;  // the game loads SDL when it opens a window; the test opens none
  ASSERT_TRUE(engine::LoadSdl(sdlError)) << sdlError;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  std::vector<INPUTACTION> actions;
  InputEvents::onCombatInputEvent->Subscribe(this, [&](INPUTACTION a) { actions.push_back(a); });
  {
    render::DeviceInput input(binding_);
    auto frame = [&] {
      SDL_Event e;
      while (SDL_PollEvent(&e))
        input.Handle(e, 720);
      input.Apply();
      world_.Frames(1);
    };
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    frame();
    EXPECT_TRUE(Log::Contains("game controller connected: "));
    EXPECT_FALSE(Log::Contains("does not map"));

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    frame();
    frame();
    EXPECT_NEAR(Dir().x, 1, 1e-4) << "the d-pad walks";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    frame();
    frame();
    EXPECT_NEAR(Dir().x, -1, 1e-4) << "so does the left stick";

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
    frame();
    frame();
    EXPECT_TRUE(Pressed("/Canvas/Punch"));
    EXPECT_EQ(actions, std::vector<INPUTACTION>{INPUTACTION::PUNCH});

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    frame();
    frame();
    EXPECT_TRUE(Log::Contains("game controller disconnected: "));
    EXPECT_FALSE(Pressed("/Canvas/Punch")) << "an unplugged pad holds nothing";
    frame();
    EXPECT_EQ(Dir().x, 0);
  }
  InputEvents::onCombatInputEvent->Unsubscribe(this);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(ControlBindingTest, AJoystickWithoutAGameControllerMappingIsNamedAndLeftAlone) {
  std::string sdlError;  // the game loads SDL when it opens a window; the test opens none
  ASSERT_TRUE(engine::LoadSdl(sdlError)) << sdlError;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  {
    render::DeviceInput input(binding_);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_WHEEL, 2, 3, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      input.Handle(e, 720);
    EXPECT_TRUE(
        Log::Contains("a joystick that SDL's game-controller database does not map is not used"));
    EXPECT_FALSE(Log::Contains("game controller connected"));
    SDL_JoystickDetachVirtual(index);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Behind a full-screen ad the game is held: a key pressed meanwhile presses no control, which
// the ad would take for a click on it; a key held from before goes on holding its control.
TEST_F(ControlBindingTest, WhileTheGameIsHeldAKeyPressesNothing) {
  binding_.SetKey(KeyCode::X, true);
  Step();
  world_.world().SetHeld(true);
  binding_.SetKey(KeyCode::Z, true);
  Step();
  EXPECT_TRUE(engine::PointerInput::HeldEvents().empty());
  binding_.SetKey(KeyCode::Z, false);
  Step();
  world_.world().SetHeld(false);
  Step();
  EXPECT_FALSE(Pressed("/Canvas/Punch"));
  EXPECT_TRUE(Pressed("/Canvas/Kick"));
}

TEST_F(ControlBindingTest, AKeyPressedAndReleasedBetweenTwoFramesHoldsItsButtonForOne) {
  binding_.SetKey(KeyCode::Z, true);
  binding_.SetKey(KeyCode::Z, false);
  Step();
  EXPECT_TRUE(Pressed("/Canvas/Punch"));
  Step();
  EXPECT_FALSE(Pressed("/Canvas/Punch"));
}

// A script's `key` takes the device keys' way: the run's binding plays the bound controls.
TEST_F(ControlBindingTest, AScriptsKeysPlayTheControlsTheyAreBoundTo) {
  engine::SetCurrentDeviceControls(&binding_);
  auto run = [&](const std::string& text) {
    script::Script script;
    EXPECT_EQ(script::ReadScript(text, "keys.kls", script), "");
    script::ScriptRunner runner([&] { Step(); }, world_.FrameLength());
    return runner.Execute(script).status;
  };
  EXPECT_EQ(run("key tap Z\nwait frames 1\n"), 0);
  EXPECT_TRUE(Pressed("/Canvas/Punch"));
  Step();
  EXPECT_FALSE(Pressed("/Canvas/Punch")) << "a tap holds for one frame";
  EXPECT_EQ(run("key down JoystickButton3\nwait frames 2\n"), 0);
  EXPECT_TRUE(Pressed("/Canvas/Kick"));
  EXPECT_EQ(run("key up JoystickButton3\nkey down Right\nwait frames 1\n"), 0);
  EXPECT_FALSE(Pressed("/Canvas/Kick"));
  EXPECT_NEAR(Dir().x, 1, 1e-4);
  engine::SetCurrentDeviceControls(nullptr);
}

}  // namespace
}  // namespace kl
