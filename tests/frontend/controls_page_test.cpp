// The settings' controls page as the player uses it: a selected row takes the next key or pad
// button, one taken from another action shows that action unbound and says so, the key that
// selected the row is not taken as its new key, and "reset to defaults" puts everything back.
#include "frontend/ControlsPage.h"

#include <gtest/gtest.h>

#include "engine/input/input_device.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui_controls.h"
#include "support/test_world.h"

namespace {

using kl::KeyCode;

// The shipped page on a canvas with the menu's keyboard focus.
constexpr const char* kControlsPageScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuFocus"}], "children": [
    {"prefab": "ControlsPage", "name": "ControlsPage"}]}
]})";

// The framework builds a new fixture for every test, so each one starts with a newly loaded page.
// Tests select a row with Listen or with the menu's focus, feed keys through the input device, and
// then read the texts the player would see.
class ControlsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(kControlsPageScene);
    world.Frames(1);
    page = kl::GameObject::Find("/Canvas/ControlsPage")->GetComponent<ControlsPage>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use page without
    // checking it again.
    ASSERT_NE(page, nullptr);
  }
  // QueueTap only queues the key. The frames after it give the page time to take the key and
  // rewrite its texts before the caller reads them.
  void Tap(KeyCode key) {
    kl::engine::InputDevice::Get().QueueTap(key);
    world.Frames(2);
  }
  // The enum's value is the index, so the page's text lists must stay in the order of
  // ControlAction.
  std::string KeyCell(ControlAction a) { return page->keyTexts[static_cast<size_t>(a)]->text; }
  std::string PadCell(ControlAction a) { return page->padTexts[static_cast<size_t>(a)]->text; }
  std::string Status() { return page->status->text; }

  kl::test::TestWorld world;
  ControlsPage* page = nullptr;
};

TEST_F(ControlsPageTest, ARowShowsItsBindingsAndTakesTheNextKeyOrPadButton) {
  EXPECT_EQ(KeyCell(ControlAction::WalkLeft), "LEFT ARROW");
  EXPECT_EQ(PadCell(ControlAction::WalkLeft), "D-PAD LEFT");
  EXPECT_EQ(KeyCell(ControlAction::Punch), "Z");
  EXPECT_EQ(Status(), "SELECT AN ACTION, THEN PRESS ITS NEW KEY OR PAD BUTTON");

  page->Listen(static_cast<int>(ControlAction::Kick));
  EXPECT_EQ(KeyCell(ControlAction::Kick), "...");
  EXPECT_EQ(Status(), "PRESS A KEY OR A PAD BUTTON FOR KICK");
  // No other action uses Q, so the status is the short "KICK: Q" and not the message about a moved
  // key.
  Tap(KeyCode::Q);
  EXPECT_EQ(KeyCell(ControlAction::Kick), "Q");
  EXPECT_EQ(PadCell(ControlAction::Kick), "Y");
  EXPECT_EQ(Status(), "KICK: Q");
  EXPECT_EQ(kl::Prefs::GetText("controls.key.kick"), "Q");

  // This builds on the step before: Q must still be in the key cell after a pad button has been
  // taken.
  page->Listen(static_cast<int>(ControlAction::Kick));
  Tap(KeyCode::JoystickButton10);
  EXPECT_EQ(KeyCell(ControlAction::Kick), "Q") << "a pad button changes the pad cell only";
  EXPECT_EQ(PadCell(ControlAction::Kick), "RB");
}

TEST_F(ControlsPageTest, AConflictIsShownAndTheOtherActionLeftUnbound) {
  page->Listen(static_cast<int>(ControlAction::Jump));
  // Z is the default key of Punch, so giving it to Jump forces the conflict.
  Tap(KeyCode::Z);
  EXPECT_EQ(KeyCell(ControlAction::Jump), "Z");
  EXPECT_EQ(KeyCell(ControlAction::Punch), "-");
  EXPECT_EQ(Status(), "Z MOVED FROM PUNCH TO JUMP; PUNCH IS UNBOUND");
  // An unbound action is stored as "None", while its cell shows "-". A missing entry means
  // something else: the default applies, as the reset below shows.
  EXPECT_EQ(kl::Prefs::GetText("controls.key.punch"), "None");

  page->ResetToDefaults();
  EXPECT_EQ(KeyCell(ControlAction::Jump), "SPACE");
  EXPECT_EQ(KeyCell(ControlAction::Punch), "Z");
  EXPECT_EQ(Status(), "ALL CONTROLS ARE BACK TO THEIR DEFAULTS");
  // The reset removes the stored entry instead of writing SPACE into it.
  EXPECT_FALSE(kl::Prefs::HasKey("controls.key.jump"));
}

TEST_F(ControlsPageTest, TheKeyThatSelectsARowIsNotItsNewKeyAndTheFocusWaitsMeanwhile) {
  Tap(KeyCode::Down);  // the focus comes to the first row, walk up
  // Tap runs two frames, so a page that took the selecting press as the new key would already show
  // it here.
  Tap(KeyCode::Return);
  EXPECT_EQ(page->selected, static_cast<int>(ControlAction::WalkUp));
  EXPECT_EQ(KeyCell(ControlAction::WalkUp), "...") << "Return selected the row; it is not bound";
  Tap(KeyCode::Escape);
  EXPECT_EQ(KeyCell(ControlAction::WalkUp), "ESC") << "Escape is bound, the page not closed";
  EXPECT_TRUE(page->gameObject().ActiveInHierarchy());
  EXPECT_EQ(Status(), "ESC MOVED FROM PAUSE TO WALK UP; PAUSE IS UNBOUND");
}

TEST_F(ControlsPageTest, ARowLeftWaitingGivesUpAndKeepsItsBinding) {
  page->Listen(static_cast<int>(ControlAction::Defend));
  // The wait is read from the page's own field, so the test still holds when that time is changed.
  world.Seconds(page->listenSeconds + 0.1);
  // -1 means that no row is waiting for a key.
  EXPECT_EQ(page->selected, -1);
  EXPECT_EQ(KeyCell(ControlAction::Defend), "C");
  // Q would be bound at once if the row were still listening, as the first test shows with Kick.
  Tap(KeyCode::Q);
  EXPECT_EQ(KeyCell(ControlAction::Defend), "C");
  EXPECT_EQ(Status(), "SELECT AN ACTION, THEN PRESS ITS NEW KEY OR PAD BUTTON");
}

TEST_F(ControlsPageTest, EveryActionHasARowThatSelectsIt) {
  // The sizes are asserted first because the loop below indexes the list up to
  // kControlActionCount.
  ASSERT_EQ(page->actionNames.size(), static_cast<size_t>(kControlActionCount));
  ASSERT_EQ(page->keyTexts.size(), static_cast<size_t>(kControlActionCount));
  ASSERT_EQ(page->padTexts.size(), static_cast<size_t>(kControlActionCount));
  for (int i = 0; i < kControlActionCount; ++i) {
    // The button sits on the parent of the name's text, so the row is reached from the text
    // upwards.
    kl::Button* row = page->actionNames[static_cast<size_t>(i)]
                          ->transform()
                          .Parent()
                          ->gameObject()
                          .GetComponent<kl::Button>();
    ASSERT_NE(row, nullptr) << i;
    // Running the click calls stored in the row checks their arguments too: a row wired to the
    // wrong action gives a selected index other than i.
    for (const kl::Call& call : row->onClick)
      call.Run();
    EXPECT_EQ(page->selected, i);
  }
}

}  // namespace
