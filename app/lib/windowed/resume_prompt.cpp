/*
 * Builds the resume panel from its prefab and runs a frame loop of its own until a choice is made.
 * AskToResume and ExplainRefusal fill the panel differently and both go through RunPanel, which
 * pumps events, runs a frame, presents it and then reads the choice. The Resume and Restart
 * operations registered in Describe store that choice in the component, which is the only link
 * between the panel and the loop.
 */
#include "app/lib/windowed/resume_prompt.h"

#include <chrono>
#include <functional>
#include <iostream>

#include "app/lib/windowed/windowed_run.h"
#include "core/TextSlots.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace kl::app {

namespace {

// The level the save's store chose ("int N" under selectedlevel), or 0.
int SavedLevel(const replay::Replay& save) {
  // A missing entry, or one of another type, counts as level 0. For "int 2" the number is read
  // after the four characters of "int ", giving 2, which ShowLevel shows as 3.
  auto it = save.start.prefs.find("selectedlevel");
  if (it == save.start.prefs.end() || !it->second.starts_with("int ")) return 0;
  return std::atoi(it->second.c_str() + 4);
}

}  // namespace

void ResumePrompt::ShowLevel(int selectedLevel) {
  if (level) level->text = FillSlot(levelFormat, "level", std::to_string(selectedLevel + 1));
}

void ResumePrompt::ShowRefused(Refusal why) {
  if (level) level->text.clear();
  if (message) message->text = why == Refusal::Diverged ? divergedMessage : refusedMessage;
  if (resumeButton) resumeButton->SetActive(false);
  if (restartButton) restartButton->SetActive(false);
  if (okButton) okButton->SetActive(true);
}

void ResumePrompt::Describe(TypeBuilder<ResumePrompt>& t) {
  t.Field("level", &ResumePrompt::level)
      .Field("message", &ResumePrompt::message)
      .Field("resumeButton", &ResumePrompt::resumeButton)
      .Field("restartButton", &ResumePrompt::restartButton)
      .Field("okButton", &ResumePrompt::okButton)
      .Field("levelFormat", &ResumePrompt::levelFormat)
      .Field("refusedMessage", &ResumePrompt::refusedMessage)
      .Field("divergedMessage", &ResumePrompt::divergedMessage)
      .Op("Resume", &ResumePrompt::Resume)
      .Op("Restart", &ResumePrompt::Restart);
}
KL_REGISTER(ResumePrompt);

namespace {

// Shows the panel, as `show` sets it, until the player chooses; `missing` is logged when the panel
// cannot be shown, with `missingAnswer` returned.
ResumePrompt::Choice RunPanel(engine::Display& display, engine::Runtime& runtime,
                              const std::function<void(ResumePrompt&)>& show,
                              const std::string& missing, ResumePrompt::Choice missingAnswer,
                              const std::string& screenshot, double at) {
  GameObject* panel = Instantiate(Resources::Load<Prefab>("ResumePanel"), nullptr);
  ResumePrompt* prompt = panel ? panel->GetComponent<ResumePrompt>() : nullptr;
  if (!prompt) {
    Log::Error(missing);
    return missingAnswer;
  }
  // Filled in before the first frame runs, so the prefab's own texts and buttons are never
  // presented.
  show(*prompt);
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  ResumePrompt::Choice choice = ResumePrompt::Choice::None;
  while (choice == ResumePrompt::Choice::None) {
    if (!display.PumpEvents()) break;
    const Clock::time_point now = Clock::now();
    // After a stall of 2 seconds the world advances by 0.25 only.
    runtime.Frame(std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame));
    last = now;
    display.Present();
    // The unscaled clock is compared because it keeps running at time scale 0, under which
    // ExplainRefusal runs this loop. The 1e-9 lets a sum of frame lengths that rounds to just
    // under `at` count as reached.
    if (!screenshot.empty() && runtime.world().time().realTime + 1e-9 >= at) {
      if (std::string error = display.SaveScreenshot(screenshot); !error.empty())
        std::cerr << "--screenshot: " << error << '\n';
      break;
    }
    choice = prompt->choice;
  }
  Destroy(panel);
  // This last frame is run but not presented, and the panel is gone after it. ExplainRefusal sets
  // the time scale back only afterwards, so the world behind stands still here too.
  runtime.Frame(1.0 / 60);
  return choice;
}

}  // namespace

ResumePrompt::Choice AskToResume(engine::Display& display, engine::Runtime& runtime,
                                 const std::optional<replay::Replay>& save,
                                 const std::string& screenshot, double at) {
  return RunPanel(
      display, runtime,
      [&](ResumePrompt& prompt) {
        if (save)
          prompt.ShowLevel(SavedLevel(*save));
        else
          prompt.ShowRefused(ResumePrompt::Refusal::Unreadable);
      },
      "the resume panel cannot be shown; the saved level is kept for --resume",
      ResumePrompt::Choice::None, screenshot, at);
}

ResumePrompt::Choice ExplainRefusal(engine::Display& display, engine::Runtime& runtime,
                                    ResumePrompt::Refusal why, const std::string& screenshot,
                                    double at) {
  // What was played of the save stands still behind the panel.
  const float timeScale = Time::TimeScale();
  Time::SetTimeScale(0);
  // A panel that cannot be shown answers Restart, as if the player had acknowledged it, because
  // None would tell the caller that the window was closed or the screenshot taken.
  const ResumePrompt::Choice choice = RunPanel(
      display, runtime, [&](ResumePrompt& prompt) { prompt.ShowRefused(why); },
      "the resume panel cannot be shown to say why the saved level is not resumed",
      ResumePrompt::Choice::Restart, screenshot, at);
  Time::SetTimeScale(timeScale);
  return choice;
}

}  // namespace kl::app
