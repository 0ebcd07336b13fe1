#pragma once
// A button's way to open or close a panel that no controller operation covers (closing the
// settings, a help text, a link panel): its operations switch `panel` on or off.
#include "platform/component.h"

class PanelToggle : public kl::Component {
  KL_TYPE(PanelToggle)

  kl::Ref<kl::GameObject> panel;  ///< the panel switched; unset: logged, nothing switched

  void Open() { Switch(true); }
  void Close() { Switch(false); }

  static void Describe(kl::TypeBuilder<PanelToggle>& t) {
    t.Field("panel", &PanelToggle::panel)
        .Op("Open", &PanelToggle::Open)
        .Op("Close", &PanelToggle::Close);
  }

 private:
  void Switch(bool on);
};
