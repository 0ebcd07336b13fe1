#pragma once
// Keyboard and game-pad use of the interface: the arrow keys, the pad's stick or its d-pad
// move a visible focus between the buttons the player can see, Return or pad A presses the
// focused button, and the keys bound to pause (Escape and pad Start unless rebound), and Escape
// and pad B while no action holds them, press the button marked as the way back on the
// frontmost panel (in a level, the pause button). While the controls page waits for a key to
// bind, the focus takes no keys. A button counts as seen when it is active,
// interactable and no later-drawn graphic that takes the pointer covers its centre. Sits in the
// interface hierarchy and looks at every button under that hierarchy's root.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui_controls.h"

// Marks the button that the way back presses while it is seen.
class MenuBackButton : public kl::Component {
  KL_TYPE(MenuBackButton)
};

class MenuFocus : public kl::Component {
  KL_TYPE(MenuFocus)

  kl::Ref<kl::RectTransform> frame;  ///< the focus frame, laid over the focused button
  float stickThreshold = 0.5f;       ///< stick deflection (0..1) that counts as a step

  void Update() override;

  static void Describe(kl::TypeBuilder<MenuFocus>& t) {
    t.Field("frame", &MenuFocus::frame).Field("stickThreshold", &MenuFocus::stickThreshold);
  }

 private:
  // The direction of a navigation step begun this frame, or zero.
  kl::Vector2 StepDirection();
  void MoveFocus(kl::Vector2 direction, const std::vector<kl::Button*>& seen);
  void Focus(kl::Button* button);

  kl::Ref<kl::Button> focused_;
  bool stickHeld_ = false;
};
