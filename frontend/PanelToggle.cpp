/*
 * Switches the referenced panel, and logs the owning object's name when it is unset.
 */
#include "frontend/PanelToggle.h"

#include "platform/log.h"

KL_REGISTER(PanelToggle);

void PanelToggle::Switch(bool on) {
  if (!panel) {
    kl::Log::Error("PanelToggle on " + gameObject().Name() + ": no panel");
    return;
  }
  panel->SetActive(on);
}
