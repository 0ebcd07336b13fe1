#include "services/quality/MemoryAdvisorDialog.h"

#include "platform/app.h"
#include "services/quality/MemoryAdvisor.h"

namespace Halvane::Quality {

KL_REGISTER(MemoryAdvisorDialog);

void MemoryAdvisorDialog::OnEnable() {
  MemoryAdvisor* advisor = MemoryAdvisor::Instance();
  MemoryAdvisor::AddOnMemoryStateChanged(
      this, [this](MemoryState state, int64_t avail) { MemoryStateChanged(state, avail); });
  // Creating the advisor measures at once, before this dialog could listen: a device already
  // critical then would never see the warning.
  if (advisor->memoryState == MemoryState::Critical) MemoryStateChanged(MemoryState::Critical, -1);
}

void MemoryAdvisorDialog::OnDisable() {
  MemoryAdvisor::RemoveOnMemoryStateChanged(this);
}

void MemoryAdvisorDialog::MemoryStateChanged(MemoryState state, int64_t availableBytes) {
  (void)availableBytes;
  if (state == MemoryState::Critical && panel) panel->SetActive(true);
}

void MemoryAdvisorDialog::OnOkBtnClicked() {
  kl::Application::Quit();
}

}  // namespace Halvane::Quality
