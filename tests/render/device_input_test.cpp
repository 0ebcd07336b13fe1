// The window's keys, pad and focus reach both the engine's input and the application's
// on-screen controls.
#include "render/device_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "support/ad_screen.h"
#include "support/test_world.h"

namespace kl {
namespace {

// Writes down what the window asked of the controls, one line a call.
class RecordedControls final : public engine::DeviceControls {
 public:
  void SetKey(KeyCode key, bool down) override {
    // A code without a name gives null, which is written as "?" so that an unexpected key still
    // shows up in a failed comparison.
    const std::string* name = DescribeEnum(key).NameOf(static_cast<int32_t>(key));
    calls.push_back("key " + (name ? *name : "?") + (down ? " down" : " up"));
  }
  void SetStick(Vector2 stick) override {
    calls.push_back("stick " + std::to_string(stick.x) + " " + std::to_string(stick.y));
  }
  void ReleaseAll() override { calls.push_back("release all"); }
  void Apply() override { calls.push_back("apply"); }

  std::vector<std::string> calls;
};

SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
  // Zeroing the event first leaves the fields that are not set below, such as the pad or window
  // id, at 0.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// `pad` tells controllers apart, so a test can have two of them hold the same button.
SDL_Event PadButton(Uint8 button, bool down, SDL_JoystickID pad = 0) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  e.cbutton.which = pad;
  return e;
}

SDL_Event PadAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

SDL_Event MouseButton(int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(DeviceInputTest, KeysPadAndFocusDriveTheControls) {
  struct Case {
    const char* what;
    SDL_Event event;
    std::vector<std::string> calls;
  };
  // The cases run in order on one DeviceInput, so each builds on the state left before it and they
  // cannot be reordered. Pad 0 still holds button 2 when pad 1 presses it, so the key goes up only
  // when the second pad lets go. The trigger at 20000 of 32767 is at 0.61, past half way, while
  // 1000 is at 0.03. The stick keeps x = 1 when only its y axis moves.
  const Case cases[] = {
      {"a known key", Key(SDLK_z, true), {"key Z down"}},
      {"its release", Key(SDLK_z, false), {"key Z up"}},
      {"a key's auto-repeat", Key(SDLK_z, true, true), {}},
      {"a key the game does not know", Key(SDLK_INSERT, true), {}},
      {"a pad button", PadButton(2, true), {"key JoystickButton2 down"}},
      {"the d-pad, as buttons",
       PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
       {"key JoystickButton13 down"}},
      {"a trigger pulled past half way",
       PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000),
       {"key JoystickButton15 down"}},
      {"the trigger pulled further", PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), {}},
      {"the trigger let back",
       PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1000),
       {"key JoystickButton15 up"}},
      {"a second pad pressing what the first holds", PadButton(2, true, 1), {}},
      {"the first letting go while the second holds it", PadButton(2, false), {}},
      {"the second letting go", PadButton(2, false, 1), {"key JoystickButton2 up"}},
      {"the stick to the right",
       PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767),
       {"stick 1.000000 0.000000"}},
      {"the stick pulled down (SDL counts down as positive)",
       PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767),
       {"stick 1.000000 -1.000000"}},
      {"another axis", PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), {}},
      {"the window losing focus", FocusLost(), {"release all"}},
  };
  test::TestWorld world;
  // Declared before the input, which is given a reference to it, so it is destroyed after the
  // input.
  RecordedControls controls;
  render::DeviceInput input(controls);
  for (const Case& c : cases) {
    // Emptied for each case, so an expected empty list means that this very event asked for
    // nothing.
    controls.calls.clear();
    input.Handle(c.event, 720);
    EXPECT_EQ(controls.calls, c.calls) << c.what;
  }
  controls.calls.clear();
  input.Apply();
  EXPECT_EQ(controls.calls, std::vector<std::string>{"apply"});
}

TEST(DeviceInputTest, KeysAndTheStickAlsoReachTheEnginesInput) {
  test::TestWorld world;
  RecordedControls controls;
  render::DeviceInput input(controls);
  input.Handle(Key(SDLK_x, true), 720);
  input.Handle(PadButton(0, true), 720);
  // SDL gives up as negative, so -32767 has to arrive as +1 on the engine's axis.
  input.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767), 720);
  // The engine's input is read only after a frame has passed, since key states are taken over
  // frame by frame.
  world.Frames(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::X));
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Joypad Up-Down"), 1.0f);
}

// The window's mouse counts from the top left; a click there on the full-screen ad's close
// control closes the ad, and the same click mirrored to the bottom of the window does not.
TEST(DeviceInputTest, AMouseClickOnTheFullScreenAdsCloseControlClosesIt) {
  test::TestWorld world;
  test::AdScreen ads(world, test::HealthyDevice(), true, false);
  RecordedControls controls;
  render::DeviceInput input(controls);
  AdsManager::Instance()->ShowInterstitial();
  // The ad needs a frame to come up before a click can meet it.
  world.Frames(1);
  ASSERT_TRUE(ads.network().OnScreen());
  const Rect close = sim::AdsStandIn::CloseControl();
  // The centre of the control is used, so rounding to whole pixels cannot move the click off its
  // edge.
  const int x = static_cast<int>(close.x + close.width / 2);
  const int y = static_cast<int>(close.y + close.height / 2);
  // A click is a press followed by a release at the same point, so both events are sent.
  for (bool down : {true, false})
    input.Handle(MouseButton(x, 720 - y, down), 720);
  // The mirrored click goes first, while the ad is still up; after the real one there would be
  // nothing left to prove it was ignored.
  world.Frames(2);
  EXPECT_TRUE(ads.network().OnScreen());
  for (bool down : {true, false})
    input.Handle(MouseButton(x, y, down), 720);
  world.Frames(2);
  EXPECT_FALSE(ads.network().OnScreen());
}

}  // namespace
}  // namespace kl
