#pragma once
// The buttons of a level's two result screens, "GameOver" and "LevelComplete": restart the
// level, go home to the menu, go on to the next level's list, skip the level by a rewarded ad,
// or show an interstitial. The screens belong to the interface that survives scene loads, so
// these operations may run after the level scene has been replaced.
//
// Combat input does nothing here: the in-level touch buttons close with the in-level screens,
// so a combat action on a result screen is a key or pad button still held from the fight, and
// it must neither restart nor leave the level.
#include <string>

#include "platform/component.h"

class GameOverScrn : public kl::Component {
  KL_TYPE(GameOverScrn)

  std::string Home = "CharacterSelection";  ///< the menu scene the home button loads
  std::string ContinueButtonSFXOnClick;     ///< sound of the home button; "" plays nothing
  bool restartInProgress = false;           ///< a restart was asked for and has not run yet
  kl::Ref<kl::GameObject> Loading;          ///< overlay shown while a restart is pending
  kl::Ref<kl::GameObject> LoadingNextBtn;   ///< overlay shown while the next-level load is pending

  static constexpr float kRestartDelay = 3.0f;   ///< s from the restart button to the reload
  static constexpr float kNextDelay = 3.0f;      ///< s from the next button to the menu load
  static constexpr float kHomeMenuDelay = 0.1f;  ///< s from the home load to the menu's rebuild
  static constexpr int kMenuScene = 1;           ///< build index of the menu scene
  static constexpr int kFirstLevelScene = 2;     ///< build index of mode 1's level scene

  // A result screen opening closes the menu's first-level help: it is about playing the level.
  void OnEnable() override;
  void RestartLevel();
  void RestartScene();
  void OnContinueButtonHome();
  void loadHomeMode();
  void Next();
  void NextLevelLoad();
  void Skiplevel();
  void InterstitalShow();

  static void Describe(kl::TypeBuilder<GameOverScrn>& t);
};
