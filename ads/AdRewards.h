#pragma once
// The screens' part of the rewards of watched ads. The ad layer pays coins and progress itself;
// what a reward changes on a screen is a step that the screen installs here when it first runs.
// A step finds its screen's instance when it runs and answers false when that instance is
// absent; an empty or failing step stops the payout there (the steps before it stay done).
// Main thread.
#include <functional>

#include "platform/statics.h"

struct AdRewardSteps {
  using Step = std::function<bool()>;
  // Abilities screen: hide its not-enough-coins panel.
  Step hideAbilityCoinsPanel;
  // Main menu.
  Step checkUnlockLevel;
  Step showTopPanel;
  Step afterCompleteNextBtn;
  Step showCongratulationAward;
  // In-level interface: show the menu "LevelComplete" and close "BeforeLevelCompletePanel".
  Step showLevelComplete;
  // Hero screen: hide its not-enough-coins panel; let the shown hero be chosen once.
  Step hideHeroCoinsPanel;
  Step useHeroOnce;
  // Environment screen: hide its not-enough-coins panel.
  Step hideModeCoinsPanel;
  // Spin wheel: one free spin.
  Step enableFreeSpin;
};

// The steps the screens have installed so far.
inline kl::Static<AdRewardSteps> installedAdRewardSteps;
