#pragma once
// Sits on the in-level pause button: when the window loses focus while that button is on screen
// and can be pressed (a level in play, not paused, no result screen over it), the menu's pause
// panel opens at once and the game stops, as the menu's own pause leaves it. No level
// interstitial is asked for: nobody is looking. Focus coming back changes nothing; the player
// resumes from the panel. The game's own full-screen ads take the focus too: the decision waits
// for the next frame, by when an ad that took the focus has opened, and no pause follows it.
#include "frontend/MainMenu.h"
#include "platform/component.h"

class FocusPause : public kl::Component {
  KL_TYPE(FocusPause)

  kl::Ref<MainMenu> menu;  ///< the menu whose pause panel opens; unset: logged, nothing paused

  void OnApplicationFocus(bool focused) override;
  void Update() override;

  static void Describe(kl::TypeBuilder<FocusPause>& t) { t.Field("menu", &FocusPause::menu); }

 private:
  bool away_ = false;     // the window has lost the focus and not had it back
  bool pending_ = false;  // lost in the frame before this one's update: decide now
};
