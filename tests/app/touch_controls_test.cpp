// The on-screen controls kept between frames for the bot's fingers: a control that was
// destroyed, went off screen or now raises another action is never pressed again.
#include "app/lib/touch_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "player/input/UIButton.h"
#include "player/input/UIJoystick.h"
#include "support/test_world.h"

namespace {

// Two punch buttons, a defend button and two joysticks, each on a rectangle of a canvas.
constexpr const char* kKeptControls = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"},
    {"type": "Canvas", "referenceResolution": [0, 0]}],
   "children": [
    {"name": "Punch", "components": [{"type": "RectTransform"},
      {"type": "UIButton", "actionDown": "PUNCH"}]},
    {"name": "SecondPunch", "components": [{"type": "RectTransform"},
      {"type": "UIButton", "actionDown": "PUNCH"}]},
    {"name": "Defend", "components": [{"type": "RectTransform"},
      {"type": "UIButton", "updateEveryFrame": true}]},
    {"name": "Stick", "components": [{"type": "RectTransform"}, {"type": "UIJoystick"}]},
    {"name": "SecondStick", "components": [{"type": "RectTransform"}, {"type": "UIJoystick"}]}
  ]}
]})";

// One `controls` object lives through a whole test, so a later lookup may start from a control
// kept by an earlier one. Each test changes the scene between lookups and checks that the answer
// follows.
class KeptControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(kKeptControls);
    world.Frames(1);
  }
  // Turns a failed lookup into "none", so the tests compare names without dereferencing null.
  static std::string NameOf(const kl::Component* c) { return c ? c->gameObject().Name() : "none"; }
  kl::GameObject* At(const char* path) { return world.world().FindByPath(path); }

  kl::test::TestWorld world;
  kl::app::OnScreenControls controls;
};

// Each step makes the last answer invalid in another way: its component is disabled, its object
// destroyed, its action changed. SecondPunch is destroyed before Punch is enabled again, so the
// PUNCH lookup has one candidate left, and none once that button raises KICK.
TEST_F(KeptControlsTest, AButtonThatLeftTheScreenOrChangedItsActionIsNotPressedAgain) {
  EXPECT_EQ(NameOf(controls.Button(INPUTACTION::PUNCH)), "Punch");
  At("/Canvas/Punch")->GetComponent<UIButton>()->SetEnabled(false);
  EXPECT_EQ(NameOf(controls.Button(INPUTACTION::PUNCH)), "SecondPunch") << "disabled";
  kl::Destroy(At("/Canvas/SecondPunch"));
  world.Frames(1);
  At("/Canvas/Punch")->GetComponent<UIButton>()->SetEnabled(true);
  EXPECT_EQ(NameOf(controls.Button(INPUTACTION::PUNCH)), "Punch") << "the kept one destroyed";
  At("/Canvas/Punch")->GetComponent<UIButton>()->actionDown = INPUTACTION::KICK;
  EXPECT_EQ(NameOf(controls.Button(INPUTACTION::PUNCH)), "none") << "raising another action";
  EXPECT_EQ(NameOf(controls.Button(INPUTACTION::KICK)), "Punch");

  // The scene gives this button no actionDown, and it is asked for through a lookup of its own.
  // Here the whole object is deactivated, not just the component.
  EXPECT_EQ(NameOf(controls.DefendButton()), "Defend");
  At("/Canvas/Defend")->SetActive(false);
  EXPECT_EQ(NameOf(controls.DefendButton()), "none") << "inactive";
}

// With Stick inactive and SecondStick destroyed there is nothing to hold. Finding Stick again
// after that shows that an empty answer is not kept: the next call searches anew.
TEST_F(KeptControlsTest, AJoystickThatWasDestroyedOrDeactivatedIsNotHeldAgain) {
  EXPECT_EQ(NameOf(controls.Joystick()), "Stick");
  At("/Canvas/Stick")->SetActive(false);
  EXPECT_EQ(NameOf(controls.Joystick()), "SecondStick");
  kl::Destroy(At("/Canvas/SecondStick"));
  world.Frames(1);
  EXPECT_EQ(NameOf(controls.Joystick()), "none");
  At("/Canvas/Stick")->SetActive(true);
  EXPECT_EQ(NameOf(controls.Joystick()), "Stick");
}

// All three kinds of control are looked up first, so that each has something kept when the scene
// is replaced.
TEST_F(KeptControlsTest, NothingKeptOutlivesTheSceneItWasFoundIn) {
  EXPECT_EQ(NameOf(controls.Button(INPUTACTION::PUNCH)), "Punch");
  EXPECT_EQ(NameOf(controls.DefendButton()), "Defend");
  EXPECT_EQ(NameOf(controls.Joystick()), "Stick");
  // `controls` is not told of the load. It has to notice by itself that what it kept is gone, and
  // must not hand out a component of the old scene.
  world.LoadSceneJson(R"({"objects": []})", "Empty");
  world.Frames(1);
  EXPECT_EQ(NameOf(controls.Button(INPUTACTION::PUNCH)), "none");
  EXPECT_EQ(NameOf(controls.DefendButton()), "none");
  EXPECT_EQ(NameOf(controls.Joystick()), "none");
}

}  // namespace
