// The windowed launch's panel for a saved level: it names the level, and a click on RESUME or
// RESTART LEVEL (OK for a refused save) is the answer; closing the window answers nothing.
#include <gtest/gtest.h>

#include <optional>

#include "app/lib/windowed/resume_prompt.h"
#include "platform/asset.h"
#include "platform/scene.h"
#include "support/clicking_display.h"
#include "support/test_world.h"

namespace {

using kl::app::ResumePrompt;
using kl::test::ClickingDisplay;

// Builds the least a save needs here: the scene and the chosen level. Preferences are held as text
// with their type in front, so level 19 is stored as "int 19". Levels count from 0.
kl::replay::Replay SaveOfLevel(int selectedLevel) {
  kl::replay::Replay save;
  save.start.scene = "Game";
  save.start.prefs["selectedlevel"] = "int " + std::to_string(selectedLevel);
  return save;
}

TEST(ResumePromptTest, AClickOnAButtonIsTheAnswer) {
  struct Case {
    const char* name;
    bool refused;
    // In screen pixels; no value stands for the window being closed without a click.
    std::optional<kl::Vector2> click;
    ResumePrompt::Choice answer;
  } cases[] = {
      {"resume", false, kl::Vector2{640, 290}, ResumePrompt::Choice::Resume},
      {"restart the level", false, kl::Vector2{640, 190}, ResumePrompt::Choice::Restart},
      {"a click beside the buttons", false, kl::Vector2{100, 100}, ResumePrompt::Choice::None},
      {"the window closed", false, std::nullopt, ResumePrompt::Choice::None},
      {"a refused save acknowledged", true, kl::Vector2{640, 240}, ResumePrompt::Choice::Restart},
      {"no resuming a refused save", true, kl::Vector2{640, 290}, ResumePrompt::Choice::None},
  };
  // Each case gets its own world and display, so a panel left by one case can neither answer nor
  // be found in the next.
  for (const Case& c : cases) {
    kl::test::TestWorld world;
    ClickingDisplay display(c.click);
    // A refused save is passed as no save at all. The panel then has OK at y 240, between the
    // places of the two usual buttons, and a click at y 290, where RESUME would be, must hit
    // nothing.
    const std::optional<kl::replay::Replay> save =
        c.refused ? std::nullopt : std::optional(SaveOfLevel(19));
    EXPECT_EQ(kl::app::AskToResume(display, world.runtime(), save, "", 0), c.answer) << c.name;
    // The panel has to be gone whatever the answer, also when the window closed or the click
    // missed.
    EXPECT_EQ(kl::FindObjectOfType<ResumePrompt>(), nullptr) << c.name << ": the panel stayed";
  }
}

TEST(ResumePromptTest, NamesTheSavedLevelOrSaysTheSaveIsRefused) {
  kl::test::TestWorld world;
  kl::GameObject* panel = kl::Instantiate(kl::Resources::Load<kl::Prefab>("ResumePanel"), nullptr);
  ASSERT_NE(panel, nullptr);
  auto* prompt = panel->GetComponent<ResumePrompt>();
  ASSERT_NE(prompt, nullptr);
  // The stored number counts from 0 and the label from 1, so 19 reads as LEVEL 20.
  prompt->ShowLevel(19);
  EXPECT_EQ(prompt->level->text, "LEVEL 20");
  EXPECT_TRUE(prompt->resumeButton->ActiveInHierarchy());
  EXPECT_FALSE(prompt->okButton->ActiveInHierarchy());
  // The same panel is reused, so the refusal must also switch off the two buttons that the level
  // view uses.
  prompt->ShowRefused(ResumePrompt::Refusal::Unreadable);
  EXPECT_NE(prompt->message->text.find("cannot be resumed"), std::string::npos);
  EXPECT_NE(prompt->message->text.find("another version"), std::string::npos);
  EXPECT_FALSE(prompt->resumeButton->ActiveInHierarchy());
  EXPECT_FALSE(prompt->restartButton->ActiveInHierarchy());
  EXPECT_TRUE(prompt->okButton->ActiveInHierarchy());
  prompt->ShowRefused(ResumePrompt::Refusal::Diverged);
  EXPECT_NE(prompt->message->text.find("no longer plays as it did"), std::string::npos);
  EXPECT_TRUE(prompt->okButton->ActiveInHierarchy());
}

}  // namespace
