#pragma once
// The environment selection: the locks and purchases of environments (modes) 2 and 3, the
// continue actions into each mode's level list, the loaders of each mode's level scene, the
// first-level help, and keyboard or pad navigation over the hero portraits below it.
#include <memory>
#include <string>
#include <vector>

#include "core/UnitEnums.h"
#include "frontend/MenuLinks.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/statics.h"

class AnimationAbility;
class MainMenu;
class UICharSelectionPortrait;

class CharSelection : public kl::Component {
  KL_TYPE(CharSelection)

  std::string loadLevelOnExit = "Game";   ///< level scene of mode 1
  std::string loadLevelOnExit1 = "Game";  ///< level scene of mode 2
  std::string loadLevelOnExit2 = "Game";  ///< level scene of mode 3
  bool rightButtonDown = false;           ///< a step right was taken; clears at centre
  bool leftButtonDown = false;            ///< a step left was taken; clears at centre
  std::vector<kl::Ref<UICharSelectionPortrait>> portraits;  ///< gathered on first run
  kl::Ref<kl::GameObject> Loading;  ///< switched off when a level scene load starts
  std::vector<kl::Ref<kl::GameObject>> lockEnviromentbtn;  ///< locks of environments 2, 3
  std::vector<kl::Ref<kl::GameObject>> Animationimage;     ///< unlocked visuals, three each
  kl::Ref<AnimationAbility> ability;
  kl::Ref<kl::GameObject> EnoughModeCoinspanel;  ///< not-enough-coins panel

  // The single instance, set when enabled and when first run.
  static inline kl::Static<kl::Ref<CharSelection>> Instance;

  void Checkunlockenviroment();
  // Buy environment 2 / 3; too few coins opens the not-enough-coins panel and hides the banners.
  void Enviroment2Selection();
  void Enviroment3Selection();
  // Grant environment 2 / 3 without charge (a skipped last level of the previous mode).
  void Enviroment2SelectionLevel();
  void Enviroment3SelectionLevel();
  // Open the level list of mode 1 / 2 / 3 through the main menu and store the mode.
  void OnContinueButtonClickmode1();
  void OnContinueButtonClickmode2();
  void OnContinueButtonClickmode3();
  // Load the level scene of mode 1 / 2 / 3 (scheduled by the main menu's level buttons).
  void loadMode1();
  void loadMode2();
  void loadMode3();
  // The first-level help, when the selected level is the first of its mode.
  void Instructionpanel();
  // One step over the portraits per push of the stick or arrow; back to centre to step again.
  void InputEvent(kl::Vector2 direction);
  // Any combat action (a button's release, NONE, is none) runs the continue actions of mode 1
  // and of each mode bought, in order.
  void CombatInputEvent(INPUTACTION action);
  void SelectPlayer(const std::shared_ptr<kl::Prefab>& player);
  void ShowBanner();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<CharSelection>& t);

 private:
  // A purchasable environment: ownership key, its entry in lockEnviromentbtn (and in the
  // economy's environments, which holds its price) and the first of its three entries in
  // Animationimage.
  struct Enviroment {
    const char* key;
    size_t lock;
    size_t firstImage;
  };
  static const Enviroment kEnviroment2;
  static const Enviroment kEnviroment3;

  void ShowUnlocked(const Enviroment& env, bool unlocked);
  void Buy(const Enviroment& env);
  void Grant(const Enviroment& env);
  // The Return key's and the combat actions' way on: mode 1's continue, then each bought mode's.
  void ContinueAll();
  void Continue(void (MainMenu::*levels)(), int mode);
  void LoadMode(const std::string& scene, int firstLevel);
  void Click(size_t portrait);
  // Index of the first selected portrait, or -1.
  int SelectedPortrait() const;

  MenuLinks::CoinDisplay coins_;
};
