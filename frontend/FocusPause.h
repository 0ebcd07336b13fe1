#pragma once
// Sits on the in-level pause button: when the window loses focus while that button is on screen
// and can be pressed (a level in play, not paused, no result screen over it), the menu's pause
// panel opens at once and the game stops, as the menu's own pause leaves it. No level
// interstitial is asked for: nobody is looking. Focus coming back changes nothing; the player
// resumes from the panel.
#include "frontend/MainMenu.h"
#include "platform/component.h"

class FocusPause : public kl::Component {
  KL_TYPE(FocusPause)

  kl::Ref<MainMenu> menu;  ///< the menu whose pause panel opens; unset: logged, nothing paused

  void OnApplicationFocus(bool focused) override;

  static void Describe(kl::TypeBuilder<FocusPause>& t) { t.Field("menu", &FocusPause::menu); }
};
