/*
 * Fills the shared table of ad reward steps with small actions on the menu screens. Each entry is
 * a closure built by On, which keeps a reference to the screen's static instance holder rather
 * than to the screen, so the table can be filled before the other screens exist. Installing again
 * assigns the same actions to the same entries.
 */
#include "frontend/AdRewardScreens.h"

#include "ads/AdRewards.h"
#include "frontend/AnimationAbility.h"
#include "frontend/CharSelection.h"
#include "frontend/CharacterSelectionController1.h"
#include "frontend/MainMenu.h"
#include "frontend/SpinWheel.h"

namespace {

// A step on the screen `T` (through its static instance `instance`); false when it is absent.
template <class T>
AdRewardSteps::Step On(kl::Static<kl::Ref<T>>& instance, void (*step)(T&)) {
  // The holder is captured by reference, which requires it to outlive the closure; the holders
  // passed below are static members. The step itself is a plain function pointer, copied.
  return [&instance, step] {
    T* screen = instance->Get();
    // The lookup happens at each run, so a screen that was replaced since installation is found as
    // it is now.
    if (!screen) return false;
    step(*screen);
    return true;
  };
}

// An unassigned object is skipped, and the step still reports true because its screen was there.
void SetActive(const kl::Ref<kl::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void InstallAdRewardScreens() {
  AdRewardSteps& s = *installedAdRewardSteps;
  // T is spelled out in these calls because it cannot be deduced from a lambda; once it is known,
  // the captureless lambda converts to the function pointer.
  s.checkUnlockLevel = On<MainMenu>(MainMenu::instance, [](MainMenu& m) { m.CheckUnlockLevel(); });
  s.afterCompleteNextBtn =
      On<MainMenu>(MainMenu::instance, [](MainMenu& m) { m.AfterCompleteNextBtn(); });
  s.showTopPanel =
      On<MainMenu>(MainMenu::instance, [](MainMenu& m) { SetActive(m.Toppanel, true); });
  s.showCongratulationAward =
      On<MainMenu>(MainMenu::instance, [](MainMenu& m) { SetActive(m.CongratulationAward, true); });
  s.hideAbilityCoinsPanel = On<AnimationAbility>(
      AnimationAbility::Instance,
      [](AnimationAbility& a) { SetActive(a.abilityenoughtcoinspanel, false); });
  s.hideHeroCoinsPanel = On<CharacterSelectionController1>(
      CharacterSelectionController1::Instance,
      [](CharacterSelectionController1& c) { SetActive(c.UnoughCoinsPanel, false); });
  // The hero on display can be chosen this time without buying it; nothing is stored.
  s.useHeroOnce = On<CharacterSelectionController1>(CharacterSelectionController1::Instance,
                                                    [](CharacterSelectionController1& c) {
                                                      SetActive(c.buyBtn, false);
                                                      SetActive(c.PlayerPrice, false);
                                                      SetActive(c.Selectbtn, true);
                                                      SetActive(c.ViewAdBtn, false);
                                                    });
  s.hideModeCoinsPanel = On<CharSelection>(
      CharSelection::Instance, [](CharSelection& c) { SetActive(c.EnoughModeCoinspanel, false); });
  s.enableFreeSpin = On<SpinWheel>(SpinWheel::Instance, [](SpinWheel& w) { w.EnableFreeSpin(); });
}
