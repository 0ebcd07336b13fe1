#include "frontend/FocusPause.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui_controls.h"

KL_REGISTER(FocusPause);

void FocusPause::OnApplicationFocus(bool focused) {
  if (focused || kl::Time::TimeScale() == 0) return;
  kl::Button* button = GetComponent<kl::Button>();
  if (button && !button->interactable) return;
  if (!menu) {
    kl::Log::Error("FocusPause on " + gameObject().Name() + ": no menu, the level plays on");
    return;
  }
  if (menu->Pausepanel && menu->Pausepanel->ActiveInHierarchy()) return;
  menu->showPausePanel();
}
