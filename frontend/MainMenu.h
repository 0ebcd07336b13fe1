#pragma once
// The main menu's controller. This holds the members that level play reaches through the
// single instance (the congratulation and level-fail images, the skip button, the level
// buttons and their unlock refresh); the menu's panels and navigation come with the menu's own
// work.
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"

class MainMenu : public kl::Component {
  KL_TYPE(MainMenu)

  kl::Ref<kl::GameObject> Skipbtn;  ///< skip-level button of the game-over screen
  std::vector<kl::Ref<kl::GameObject>> locklevelbtns;  ///< lock overlay per global level (60)
  std::vector<kl::Ref<kl::GameObject>> Animation1;     ///< unlocked visual per global level (60)
  kl::Ref<kl::GameObject> congratulationimage;         ///< level-complete congratulation image
  kl::Ref<kl::GameObject> levelfailimage;              ///< level-fail image

  // The single instance, set when the menu is initialised.
  static inline kl::Static<kl::Ref<MainMenu>> instance;

  // Unlocks every level button up to each mode's frontier (unlocklevel, unlocklevelMode2,
  // unlocklevelMode3). Nothing ever locks a button again.
  void CheckUnlockLevel();
  void skipbtnfunctionOn();
  void skipbtnfunctionOff();

  void Start() override { instance = this; }

  static void Describe(kl::TypeBuilder<MainMenu>& t) {
    t.Field("Skipbtn", &MainMenu::Skipbtn)
        .Field("locklevelbtns", &MainMenu::locklevelbtns)
        .Field("Animation1", &MainMenu::Animation1)
        .Field("congratulationimage", &MainMenu::congratulationimage)
        .Field("levelfailimage", &MainMenu::levelfailimage)
        .Op("CheckUnlockLevel", &MainMenu::CheckUnlockLevel)
        .Op("skipbtnfunctionOn", &MainMenu::skipbtnfunctionOn)
        .Op("skipbtnfunctionOff", &MainMenu::skipbtnfunctionOff);
  }

 private:
  // Unlocks the buttons first..last (global levels) that do not pass `frontier`.
  void UnlockRange(int first, int last, int frontier);
};
