#include "frontend/FocusPause.h"

#include "platform/ads.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui_controls.h"

KL_REGISTER(FocusPause);

void FocusPause::OnApplicationFocus(bool focused) {
  away_ = !focused;
  pending_ = !focused;
}

void FocusPause::Update() {
  if (!pending_) return;
  pending_ = false;
  if (!away_ || kl::Time::TimeScale() == 0) return;
  // An ad of ours on screen took the focus: the level waits behind it as it is.
  if (kl::Ads::Network* ads = kl::Ads::Installed().network; ads && ads->FullScreenAdOnScreen())
    return;
  kl::Button* button = GetComponent<kl::Button>();
  if (button && !button->interactable) return;
  if (!menu) {
    kl::Log::Error("FocusPause on " + gameObject().Name() + ": no menu, the level plays on");
    return;
  }
  if (menu->Pausepanel && menu->Pausepanel->ActiveInHierarchy()) return;
  menu->showPausePanel();
}
