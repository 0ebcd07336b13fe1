#pragma once
// Shows the memory warning panel when memory becomes critical, or is critical when the dialog is
// enabled; its OK button quits the game.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "services/quality/MemoryState.h"

namespace Halvane::Quality {

class MemoryAdvisorDialog : public kl::Component {
  KL_TYPE(MemoryAdvisorDialog)
 public:
  kl::Ref<kl::GameObject> panel;  ///< the warning panel (scene data)

  void OnEnable() override;
  void OnDisable() override;
  void MemoryStateChanged(MemoryState state, int64_t availableBytes);
  void OnOkBtnClicked();

  static void Describe(kl::TypeBuilder<MemoryAdvisorDialog>& t) {
    t.Field("panel", &MemoryAdvisorDialog::panel)
        .Op("OnOkBtnClicked", &MemoryAdvisorDialog::OnOkBtnClicked);
  }
};

}  // namespace Halvane::Quality
