// The player's bindings as the store keeps them: what is bound comes back after a restart, a
// stored name that is no key of its device reads as the default with a log line, and a key
// bound to a second action leaves the first one without it.
#include "core/ControlBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs.h"
#include "support/test_world.h"

namespace {

using kl::KeyCode;

TEST(ControlBindingsTest, BindingsComeBackFromTheStoreAfterARestart) {
  kl::test::TestWorld world;
  // Bind tells the device from the key itself: Q goes under controls.key, the joystick button
  // under controls.pad. The other half of the action's binding stays as it was.
  ControlBindings::Bind(ControlAction::Kick, KeyCode::Q);
  ControlBindings::Bind(ControlAction::Special3, KeyCode::JoystickButton5);
  EXPECT_EQ(kl::Prefs::GetText("controls.key.kick"), "Q");
  EXPECT_EQ(kl::Prefs::GetText("controls.pad.special3"), "JoystickButton5");

  // What a new run reads: Load replaces every binding with what the store holds.
  ControlBindings::Load();
  // Kick keeps its default pad button beside the new key, and Special3 below keeps its default key
  // beside the new button.
  EXPECT_EQ(ControlBindings::Of(ControlAction::Kick),
            (ActionBinding{KeyCode::Q, KeyCode::JoystickButton3}));
  EXPECT_EQ(ControlBindings::Of(ControlAction::Special3),
            (ActionBinding{KeyCode::Alpha3, KeyCode::JoystickButton5}));
  EXPECT_EQ(ControlBindings::ActionOf(KeyCode::Q), ControlAction::Kick);
  EXPECT_EQ(ControlBindings::ActionOf(KeyCode::X), std::nullopt) << "the old key is free";
}

TEST(ControlBindingsTest, AStoredNameThatIsNoKeyOfItsDeviceReadsAsTheDefault) {
  // The rows cover a name that is no key at all, a pad button stored for the keyboard and a
  // keyboard key stored for the pad. "None" is different: it is a valid stored value that means
  // unbound, so WalkLeft loses its key without a log line.
  const struct {
    const char* pref;
    const char* stored;
    ControlAction action;
    ActionBinding expected;
    const char* line;  // "" for none
  } cases[] = {
      {"controls.key.punch",
       "Banana",
       ControlAction::Punch,
       {KeyCode::Z, KeyCode::JoystickButton2},
       "unknown key \"Banana\" stored in controls.key.punch: using the default Z"},
      {"controls.key.jump",
       "JoystickButton4",
       ControlAction::Jump,
       {KeyCode::Space, KeyCode::JoystickButton0},
       "unknown key \"JoystickButton4\" stored in controls.key.jump: using the default Space"},
      {"controls.pad.defend",
       "C",
       ControlAction::Defend,
       {KeyCode::C, KeyCode::JoystickButton1},
       "unknown pad button \"C\" stored in controls.pad.defend: using the default "
       "JoystickButton1"},
      {"controls.pad.pause",
       "",
       ControlAction::Pause,
       {KeyCode::Escape, KeyCode::JoystickButton6},
       "unknown pad button \"\" stored in controls.pad.pause: using the default JoystickButton6"},
      {"controls.key.walkLeft",
       "None",
       ControlAction::WalkLeft,
       {KeyCode::None, KeyCode::JoystickButton13},
       ""},
  };
  // A new world for each row keeps the log lines of one row out of the next. The text is stored
  // before the first Of, which reads the store without a call to Load.
  for (const auto& c : cases) {
    kl::test::TestWorld world;
    kl::Prefs::SetText(c.pref, c.stored);
    EXPECT_EQ(ControlBindings::Of(c.action), c.expected) << c.stored;
    if (*c.line) {
      EXPECT_TRUE(kl::Log::Contains(c.line)) << c.stored;
    } else {
      EXPECT_TRUE(world.LogLines().empty()) << c.stored;
    }
  }
}

TEST(ControlBindingsTest, AKeyTakenByAnotherActionLeavesTheFirstWithoutIt) {
  kl::test::TestWorld world;
  // Bind returns the action that lost the key. Z is Punch's default, so Punch is returned and its
  // key becomes None while its pad button stays.
  EXPECT_EQ(ControlBindings::Bind(ControlAction::Kick, KeyCode::Z), ControlAction::Punch);
  EXPECT_EQ(ControlBindings::Of(ControlAction::Punch),
            (ActionBinding{KeyCode::None, KeyCode::JoystickButton2}))
      << "only the key moved";
  EXPECT_EQ(ControlBindings::ActionOf(KeyCode::Z), ControlAction::Kick);
  // Takes the other half as well, after which Punch equals a default-made ActionBinding with
  // nothing bound on either device.
  EXPECT_EQ(ControlBindings::Bind(ControlAction::Jump, KeyCode::JoystickButton2),
            ControlAction::Punch);
  EXPECT_EQ(ControlBindings::Of(ControlAction::Punch), ActionBinding{});
  EXPECT_EQ(ControlBindings::Bind(ControlAction::Jump, KeyCode::JoystickButton2), std::nullopt)
      << "binding what the action holds already takes nothing";

  // The unbound state is stored too, so it lasts.
  EXPECT_EQ(kl::Prefs::GetText("controls.key.punch"), "None");
  // Were the loss not stored, Load would find nothing for Punch and could give it the default Z
  // again, which Kick now holds.
  ControlBindings::Load();
  EXPECT_EQ(ControlBindings::Of(ControlAction::Punch), ActionBinding{});
  EXPECT_EQ(ControlBindings::Of(ControlAction::Kick).key, KeyCode::Z);
}

TEST(ControlBindingsTest, AStoredKeyHoldsOneActionOnly) {
  kl::test::TestWorld world;
  // Nothing is stored for Punch here, so its Z is a mere default and gives way to the stored one.
  // This is an ordinary outcome and is not logged, unlike the clash of two stored bindings below.
  kl::Prefs::SetText("controls.key.kick", "Z");
  EXPECT_EQ(ControlBindings::Of(ControlAction::Punch).key, KeyCode::None)
      << "a stored binding takes its key from another action's default";
  EXPECT_EQ(ControlBindings::ActionOf(KeyCode::Z), ControlAction::Kick);
  EXPECT_TRUE(world.LogLines().empty());

  // An edited store binding one pad button twice: the first action keeps it.
  kl::Prefs::SetText("controls.pad.jump", "JoystickButton7");
  // Kick wins although jump was stored first, so the order of writing does not decide. Jump is
  // left with no button rather than its default, and Special4, whose default is this button, loses
  // it too.
  kl::Prefs::SetText("controls.pad.kick", "JoystickButton7");
  ControlBindings::Load();
  EXPECT_EQ(ControlBindings::Of(ControlAction::Kick).pad, KeyCode::JoystickButton7);
  EXPECT_EQ(ControlBindings::Of(ControlAction::Jump).pad, KeyCode::None);
  EXPECT_EQ(ControlBindings::Of(ControlAction::Special4).pad, KeyCode::None)
      << "its default taken by the stored ones";
  EXPECT_TRUE(kl::Log::Contains(
      "controls.pad.jump holds JoystickButton7, which another action holds: left unbound"));
}

TEST(ControlBindingsTest, ResetPutsEveryDefaultBackAndForgetsTheStoredOnes) {
  kl::test::TestWorld world;
  // This one call changes two stored entries, kick to "Z" and punch to "None", so the reset has to
  // forget both; the checks at the end look for each.
  ControlBindings::Bind(ControlAction::Kick, KeyCode::Z);
  ControlBindings::Bind(ControlAction::Pause, KeyCode::JoystickButton16);
  ControlBindings::ResetToDefaults();
  // Walks the actions by number, which needs the enumerators to run from 0 to kControlActionCount
  // - 1 without gaps.
  for (int i = 0; i < kControlActionCount; ++i) {
    auto action = static_cast<ControlAction>(i);
    EXPECT_EQ(ControlBindings::Of(action), ControlBindings::DefaultOf(action)) << i;
  }
  EXPECT_FALSE(kl::Prefs::HasKey("controls.key.kick"));
  EXPECT_FALSE(kl::Prefs::HasKey("controls.key.punch"));
  EXPECT_FALSE(kl::Prefs::HasKey("controls.pad.pause"));
}

TEST(ControlBindingsTest, TheDefaultsBindEveryActionToADistinctKeyAndPadButton) {
  kl::test::TestWorld world;
  for (int i = 0; i < kControlActionCount; ++i) {
    ActionBinding b = ControlBindings::DefaultOf(static_cast<ControlAction>(i));
    EXPECT_FALSE(IsPadButton(b.key)) << i;
    EXPECT_TRUE(IsPadButton(b.pad)) << i;
    // Looking the key up again proves that it is distinct: if two actions shared a default,
    // ActionOf could name just one of them and the check would fail for the other. It needs a
    // world where nothing has been rebound.
    EXPECT_EQ(ControlBindings::ActionOf(b.key), static_cast<ControlAction>(i));
    EXPECT_EQ(ControlBindings::ActionOf(b.pad), static_cast<ControlAction>(i));
  }
}

}  // namespace
