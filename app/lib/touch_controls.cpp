/*
 * Finds the touch buttons by scanning the scene for a UIButton that is usable and passes a test on
 * its fields. The free functions search on each call, while OnScreenControls remembers the last
 * result and checks it again before reuse.
 */
#include "app/lib/touch_controls.h"

#include "platform/scene.h"
#include "platform/ui.h"
#include "player/input/UIButton.h"
#include "player/input/UIJoystick.h"

namespace kl::app {
namespace {

// The rectangle is required because ScreenCentre needs it to aim a press.
bool OnScreen(const UIButton& b) {
  return b.IsActiveAndEnabled() && b.GetComponent<RectTransform>();
}

template <class Pred>
UIButton* FindOnScreen(Pred pred) {
  for (UIButton* b : FindObjectsOfType<UIButton>()) {
    if (OnScreen(*b) && pred(*b)) return b;
  }
  return nullptr;
}

// `kept` while it is on screen and `pred` holds for it, else `find()` (kept from now on).
template <class Pred, class Find>
UIButton* Kept(Ref<UIButton>& kept, Pred pred, Find find) {
  UIButton* b = kept.Get();
  // The kept button is tested on each call, since its state may have changed. A failed search
  // keeps nullptr, so the next call searches again.
  if (!b || !OnScreen(*b) || !pred(*b)) {
    b = find();
    kept = b;
  }
  return b;
}

}  // namespace

UIButton* OnScreenButton(INPUTACTION action) {
  return FindOnScreen([action](UIButton& b) { return b.actionDown == action; });
}

UIButton* OnScreenDefendButton() {
  // The defend button is told apart by its updateEveryFrame flag, not by an action.
  return FindOnScreen([](UIButton& b) { return b.updateEveryFrame; });
}

UIButton* OnScreenControls::Button(INPUTACTION action) {
  return Kept(
      buttons_[action], [action](const UIButton& b) { return b.actionDown == action; },
      [action] { return OnScreenButton(action); });
}

UIButton* OnScreenControls::DefendButton() {
  return Kept(
      defend_, [](const UIButton& b) { return b.updateEveryFrame; }, OnScreenDefendButton);
}

UIJoystick* OnScreenControls::Joystick() {
  return stick_.Get();
}

Vector2 ScreenCentre(const Component& control) {
  auto* rect = control.GetComponent<RectTransform>();
  return rect ? rect->ScreenRect().Center() : Vector2();
}

}  // namespace kl::app
