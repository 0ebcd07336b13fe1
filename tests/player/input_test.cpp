// Keyboard, pad and touch input as the hero's listeners receive it: the direction event every
// frame, combat actions at their moment, the held defend flag, and the touch controls screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_device.h"
#include "engine/input/pointer_input.h"
#include "platform/scene.h"
#include "player/input/InputManager.h"
#include "player/input/UIButton.h"
#include "player/input/UIJoystick.h"
#include "player/ui/UIManager.h"
#include "support/test_world.h"

namespace {

using kl::KeyCode;
using kl::Vector2;
namespace PointerInput = kl::engine::PointerInput;

// Records what the two events deliver.
struct Listener {
  // Kept in the order the events fire, so a test can check how many directions one frame raised as
  // well as their values.
  std::vector<Vector2> dirs;
  std::vector<INPUTACTION> actions;
  // The address of this object is the subscription key and is also captured by both callbacks, so
  // a Listener has to stay where it was built; a copy would neither receive events nor unsubscribe
  // the right key.
  Listener() {
    InputManager::onInputEvent->Subscribe(this, [this](Vector2 d) { dirs.push_back(d); });
    InputManager::onCombatInputEvent->Subscribe(this,
                                                [this](INPUTACTION a) { actions.push_back(a); });
  }
  // The events are reached through the class and not through an instance, so a callback left
  // behind would write into a destroyed Listener when a later test raises input.
  ~Listener() {
    InputManager::onInputEvent->Unsubscribe(this);
    InputManager::onCombatInputEvent->Unsubscribe(this);
  }
  // Forgets what was recorded but stays subscribed, so a test can count from a chosen moment.
  void Clear() {
    dirs.clear();
    actions.clear();
  }
};

class HeroInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two flags are the opposite of what the first test expects after start, which shows that
    // the component overrides them.
    world.LoadSceneJson(R"({"objects": [{"name": "Input", "components": [
      {"type": "InputManager", "UseKeyboardInput": true, "UseTouchScreenInput": false}]}]})");
    // One frame lets the component start and raise its first events; clearing afterwards makes the
    // counts in the tests begin at zero.
    world.Frames(1);
    input = kl::FindObjectOfType<InputManager>();
    listener.Clear();
  }
  // Only queues the presses, so a test has to run a frame before it looks for an effect. The keys
  // then stay down over later frames until Release queues the opposite.
  void Hold(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
      kl::engine::InputDevice::Get().QueueKey(k, true);
  }
  void Release(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
      kl::engine::InputDevice::Get().QueueKey(k, false);
  }
  // Declared before the listener, so it is destroyed after it: the listener can still unsubscribe
  // while the world exists.
  kl::test::TestWorld world;
  InputManager* input = nullptr;
  Listener listener;
};

TEST_F(HeroInputTest, StartForcesTouchInputWhateverTheSceneSet) {
  EXPECT_TRUE(input->UseTouchScreenInput);
  EXPECT_FALSE(input->UseKeyboardInput);
  EXPECT_FALSE(input->UseJoypadInput);
  world.Frames(1);
  // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
  ASSERT_EQ(listener.dirs.size(), 1u) << "only the touch step raises the direction";
  EXPECT_EQ(listener.dirs[0], Vector2());
}

// Touch input stays on beside the keyboard, so one frame raises two directions: the raw one from
// the keyboard step, then the normalised one.
TEST_F(HeroInputTest, KeyboardRaisesTheRawDirectionThenTheNormalisedOne) {
  input->UseKeyboardInput = true;
  struct Case {
    std::initializer_list<KeyCode> held;
    Vector2 raw;
  };
  // A diagonal such as (-1, 1) has length 1.414, and this factor brings it to about (-0.707,
  // 0.707).
  const float h = 1 / std::sqrt(2.0f);
  // Opposite keys do not cancel out: Right wins over Left and Down wins over Up, so the first two
  // cases expect (1, 0) and (0, -1).
  for (const Case& c :
       {Case{{KeyCode::Left, KeyCode::Right}, {1, 0}}, Case{{KeyCode::Up, KeyCode::Down}, {0, -1}},
        Case{{KeyCode::Left, KeyCode::Up}, {-1, 1}}, Case{{KeyCode::Right, KeyCode::Down}, {1, -1}},
        Case{{}, {0, 0}}}) {
    Hold(c.held);
    world.Frames(1);
    ASSERT_EQ(listener.dirs.size(), 2u);
    EXPECT_EQ(listener.dirs[0], c.raw);
    // Only diagonals are scaled. (-1, 1) has a squared length of 2 and is shortened, while (0, -1)
    // with 1 and the zero vector pass unchanged.
    Vector2 n = c.raw.SqrMagnitude() > 1 ? c.raw * h : c.raw;
    EXPECT_NEAR(listener.dirs[1].x, n.x, 1e-6);
    EXPECT_NEAR(listener.dirs[1].y, n.y, 1e-6);
    // The releases need a frame of their own before the next case, and the directions which that
    // frame raises must be dropped, or the next count of two would fail.
    Release(c.held);
    world.Frames(1);
    listener.Clear();
  }
}

TEST_F(HeroInputTest, KeyboardActionsAreEdgeTriggeredAndPadJumpIsLevelTriggered) {
  input->UseKeyboardInput = true;
  Hold({KeyCode::Z, KeyCode::X, KeyCode::Space, KeyCode::C});
  // Three frames with the keys held still give one entry per action. A trigger that looked at the
  // level would have given nine.
  world.Frames(3);
  EXPECT_EQ(listener.actions,
            (std::vector<INPUTACTION>{INPUTACTION::PUNCH, INPUTACTION::KICK, INPUTACTION::JUMP}));
  EXPECT_TRUE(InputManager::isDefendKeyDown());
  // The release is processed while the keyboard step is still on, so the defend flag is seen to
  // fall before the pad part expects it to rise again.
  Release({KeyCode::Z, KeyCode::X, KeyCode::Space, KeyCode::C});
  world.Frames(1);
  EXPECT_FALSE(InputManager::isDefendKeyDown());

  input->UseKeyboardInput = false;
  input->UseJoypadInput = true;
  listener.Clear();
  Hold({KeyCode::JoystickButton0, KeyCode::JoystickButton2, KeyCode::JoystickButton1});
  world.Frames(3);
  // Over three held frames PUNCH arrives once and JUMP three times, which makes four entries.
  EXPECT_EQ(listener.actions, (std::vector<INPUTACTION>{INPUTACTION::PUNCH, INPUTACTION::JUMP,
                                                        INPUTACTION::JUMP, INPUTACTION::JUMP}));
  EXPECT_TRUE(InputManager::isDefendKeyDown());
}

TEST_F(HeroInputTest, PadDirectionIsNormalisedAndTinyOnesVanish) {
  input->UseJoypadInput = true;
  struct Case {
    Vector2 axes, expected;
  };
  // (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8), so a half-pushed stick counts as a full one.
  // A length of 0.000005 is treated as zero and is not blown up to (1, 0).
  for (const Case& c :
       {Case{{0.3f, 0.4f}, {0.6f, 0.8f}}, Case{{0.000005f, 0}, {0, 0}}, Case{{-1, 0}, {-1, 0}}}) {
    kl::engine::InputDevice::Get().SetAxis("Joypad Left-Right", c.axes.x);
    kl::engine::InputDevice::Get().SetAxis("Joypad Up-Down", c.axes.y);
    world.Frames(1);
    // The pad's event comes first and the touch step adds the second, so only the first entry is
    // compared below.
    ASSERT_EQ(listener.dirs.size(), 2u);
    EXPECT_NEAR(listener.dirs[0].x, c.expected.x, 1e-6);
    EXPECT_NEAR(listener.dirs[0].y, c.expected.y, 1e-6);
    // The field keeps the axes as read, (0.3, 0.4) in the first case, although the event carried
    // (0.6, 0.8).
    EXPECT_EQ(input->dir, c.axes);
    listener.Clear();
  }
}

// The touch controls: a screen manager with the controls screen, a joystick and two buttons.
constexpr const char* kTouchScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "UIManager",
      "UIMenus": [{"UI_Name": "TouchScreenControls", "UI_Gameobject": 2}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Touch", "id": 2, "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Stick", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "anchoredPosition": [160, 160], "sizeDelta": [200, 200]},
         {"type": "Image"}, {"type": "UIJoystick", "handle": 3}]},
      {"name": "Knob", "id": 3, "components": [
         {"type": "RectTransform", "anchoredPosition": [-480, -200], "sizeDelta": [60, 60]},
         {"type": "Image", "raycastTarget": false}]},
      {"name": "Punch", "components": [
         {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
          "anchoredPosition": [-100, 100], "sizeDelta": [80, 80]},
         {"type": "Image"}, {"type": "UIButton", "actionDown": "PUNCH", "actionUp": "NONE"}]},
      {"name": "Defend", "components": [
         {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
          "anchoredPosition": [-250, 100], "sizeDelta": [80, 80]},
         {"type": "Image"}, {"type": "UIButton", "updateEveryFrame": true}]}]}]},
  {"name": "Input", "components": [{"type": "InputManager"}]}]})";

class HeroTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(kTouchScene);
    // This frame has to come before the lookups, because the knob gets its place under the stick
    // only when the joystick starts.
    world.Frames(1);
    input = kl::FindObjectOfType<InputManager>();
    // The path runs through the stick although the scene lists the knob as its sibling. Should the
    // joystick stop adopting the knob, this lookup is where the fixture breaks.
    knob = kl::GameObject::Find("/Canvas/Touch/Stick/Knob")->GetComponent<kl::RectTransform>();
    stick = kl::FindObjectOfType<UIJoystick>();
  }
  kl::test::TestWorld world;
  InputManager* input = nullptr;
  kl::RectTransform* knob = nullptr;
  UIJoystick* stick = nullptr;
  Listener listener;
};

TEST_F(HeroTouchTest, TheControlsScreenIsShownOnceAndClosedWhenTouchInputStops) {
  kl::GameObject* screen = UIManager::instance->Get()->Screen("TouchScreenControls");
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_TRUE(input->TouchScreenActive);
  // Hidden behind the manager's back: TouchScreenActive is still true, so the manager takes the
  // screen as shown and leaves it alone.
  screen->SetActive(false);
  world.Frames(2);
  EXPECT_FALSE(screen->ActiveSelf()) << "not shown again every frame";
  // Shown again by hand, so that the closing checked below is the manager's work and not left over
  // from the earlier hiding.
  screen->SetActive(true);
  input->UseTouchScreenInput = false;
  world.Frames(1);
  EXPECT_FALSE(screen->ActiveSelf());
  EXPECT_FALSE(input->TouchScreenActive);
}

TEST_F(HeroTouchTest, TheJoystickGivesUnitDirectionsWithinItsRadiusAndClearsThemAfterRelease) {
  // The stick is anchored to the corner at (0, 0) with an offset of (160, 160), so the same pair
  // is its centre in pointer coordinates.
  const Vector2 centre{160, 160};
  PointerInput::QueueDown(0, centre + Vector2(10, 0));
  world.Frames(1);
  EXPECT_NEAR(knob->AnchoredPosition().x, 10, 1e-3);
  EXPECT_EQ(input->dir, Vector2(1, 0)) << "how far the knob is pushed does not matter";
  // The drag is 500 long, so its unit direction is (-0.6, 0.8). The knob stops at a distance of
  // 40, at about (-24, 32), while the direction keeps full length.
  PointerInput::QueueMove(0, centre + Vector2(-300, 400));
  world.Frames(1);
  EXPECT_NEAR(knob->AnchoredPosition().Magnitude(), 40, 1e-3);
  EXPECT_NEAR(input->dir.x, -0.6f, 1e-5);
  EXPECT_NEAR(input->dir.y, 0.8f, 1e-5);
  EXPECT_NEAR(stick->Coordinates().Magnitude(), 1, 1e-5);
  // No pointer event is queued for the next frame, so a direction recorded after this comes from
  // the held knob alone.
  listener.Clear();
  world.Frames(1);
  ASSERT_FALSE(listener.dirs.empty());
  EXPECT_NEAR(listener.dirs.back().y, 0.8f, 1e-5) << "a held knob keeps its direction";

  // Release has two speeds: the direction is zero after one frame, while the knob travels home
  // over several and returnToStartPos stays set until it arrives.
  PointerInput::QueueUp(0, centre + Vector2(-300, 400));
  world.Frames(1);
  EXPECT_EQ(input->dir, Vector2()) << "cleared on the next frame";
  EXPECT_GT(knob->AnchoredPosition().Magnitude(), 10) << "while the knob still glides back";
  EXPECT_TRUE(stick->returnToStartPos);
  world.Seconds(1);
  // Compared exactly, so the glide has to end on zero and not merely come close to it.
  EXPECT_EQ(knob->AnchoredPosition(), Vector2()) << "the knob is back at rest within a second";
  EXPECT_FALSE(stick->returnToStartPos);
}

TEST_F(HeroTouchTest, TheKnobRestsOnTheJoystickFromTheFirstFrame) {
  // The knob is authored beside the joystick, away from it; the stick takes it as it starts.
  kl::Rect stickRect = stick->GetComponent<kl::RectTransform>()->ScreenRect();
  // Centres are compared on screen, which holds whatever parent or anchors the knob has at that
  // point.
  EXPECT_EQ(knob->ScreenRect().Center(), stickRect.Center());
  EXPECT_FALSE(stick->returnToStartPos);
}

TEST_F(HeroTouchTest, ButtonsRaiseTheirActionsAndTheDefendButtonHoldsTheFlag) {
  // Both buttons are anchored to the right edge of a 1280 wide screen, which puts their centres at
  // x = 1180 and x = 1030.
  const Vector2 punch{1280 - 100, 100}, defend{1280 - 250, 100};
  PointerInput::QueueDown(1, punch);
  world.Frames(1);
  EXPECT_EQ(listener.actions, std::vector<INPUTACTION>{INPUTACTION::PUNCH});
  // Letting go raises the button's actionUp, here NONE. It is delivered like any other action, so
  // listeners have to cope with it.
  PointerInput::QueueUp(1, punch);
  world.Frames(1);
  EXPECT_EQ(listener.actions, (std::vector<INPUTACTION>{INPUTACTION::PUNCH, INPUTACTION::NONE}));

  // Three frames with no further pointer event show that the flag lasts as long as the press, and
  // one frame after the release it is down.
  PointerInput::QueueDown(2, defend);
  world.Frames(3);
  EXPECT_TRUE(InputManager::isDefendKeyDown());
  PointerInput::QueueUp(2, defend);
  world.Frames(1);
  EXPECT_FALSE(InputManager::isDefendKeyDown());
}

}  // namespace
