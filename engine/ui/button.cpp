#include "platform/ui_controls.h"

namespace kl {

void Button::OnPointerClick(const PointerEventData& eventData) {
  (void)eventData;
  if (!interactable || !IsActiveAndEnabled()) return;
  // A bound operation may change this list (or destroy the button): run a copy.
  std::vector<Call> calls = onClick;
  for (const Call& call : calls)
    call.Run();
}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

KL_REGISTER(Button);

}  // namespace kl
