#pragma once
// The play-testing bot's way through the game outside the levels, as a player goes: on the start
// scene it accepts the privacy policy; in the menu it presses Play, the hero stage's CHOOSE, the
// card of the first mode not yet cleared (buying it when it is still locked) and, on that mode's
// level panel, the button of the frontier level (the last one without a lock). A level is played
// by a fresh in-level bot (Bot), which writes the level's progress lines. On the result screen it
// presses next after a completed level and restart after a failed one; the third failure in a
// row of the same level ends the run. After the last level of the campaign it writes
// "bot: campaign cleared: N levels in S s" and, with `quitWhenDone`, ends the run (a scripted
// run leaves the end to its script). It presses the buttons with the pointer at their centre,
// as the scripts' clicks do.
#include <string>

#include "app/lib/bot/Bot.h"
#include "platform/component.h"

namespace kl::bot {

class MenuBot : public Component {
  KL_TYPE(MenuBot)

  bool quitWhenDone = true;  ///< end the run when the campaign is cleared or the bot gives up
  bool gaveUp = false;       ///< the bot stopped short of the campaign's end (the log says why)
  int levelsCleared = 0;     ///< levels completed since the bot started

  void Update() override;

  static void Describe(TypeBuilder<MenuBot>& t) {
    t.Field("quitWhenDone", &MenuBot::quitWhenDone)
        .Field("gaveUp", &MenuBot::gaveUp)
        .Field("levelsCleared", &MenuBot::levelsCleared);
  }

  // Real seconds between two presses: the panels' own transitions take their time.
  static constexpr float kPressInterval = 0.5f;
  // Real seconds without a press or a level in play after which the bot gives up.
  static constexpr float kStuckAfter = 120.0f;
  // Failures in a row of one level after which the bot gives up.
  static constexpr int kMostFailures = 3;

 private:
  // One step of the way for what is on screen; returns true when it pressed a button.
  bool Step();
  bool InMenu();
  bool OnResultScreen();
  // Presses the button at `path` if it is shown; returns whether it did.
  bool Press(const std::string& path);
  // A level button or restart was pressed: the last in-level bot goes, a fresh one starts for
  // the level about to load.
  void LevelChosen();
  void Stop(const std::string& why, bool cleared);

  Ref<Bot> level_;
  float nextPress_ = 0;   // real time of the earliest next press
  float lastAction_ = 0;  // real time of the last press or of play seen in a level
  int failures_ = 0;      // failures in a row of `failedLevel_`
  int failedLevel_ = -1;
  bool levelDue_ = false;  // a level is loading and its in-level bot is not started yet
  bool done_ = false;
};

// Creates the menu bot on an object that survives scene loads. Returns it.
MenuBot* StartMenuBot();

}  // namespace kl::bot
