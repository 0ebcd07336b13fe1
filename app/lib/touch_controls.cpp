#include "app/lib/touch_controls.h"

#include "platform/scene.h"
#include "platform/ui.h"
#include "player/input/UIButton.h"

namespace kl::app {
namespace {

template <class Pred>
UIButton* FindOnScreen(Pred pred) {
  for (UIButton* b : FindObjectsOfType<UIButton>()) {
    if (b->IsActiveAndEnabled() && b->GetComponent<RectTransform>() && pred(*b)) return b;
  }
  return nullptr;
}

}  // namespace

UIButton* OnScreenButton(INPUTACTION action) {
  return FindOnScreen([action](UIButton& b) { return b.actionDown == action; });
}

UIButton* OnScreenDefendButton() {
  return FindOnScreen([](UIButton& b) { return b.updateEveryFrame; });
}

Vector2 ScreenCentre(const Component& control) {
  auto* rect = control.GetComponent<RectTransform>();
  return rect ? rect->ScreenRect().Center() : Vector2();
}

}  // namespace kl::app
