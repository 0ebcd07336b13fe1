#pragma once
// Finding the on-screen touch controls that the scenario words, the bot and the keyboard and
// pad binding all press with pointer events. Main thread.
#include <map>

#include "core/UnitEnums.h"
#include "platform/math.h"
#include "platform/scene.h"

class UIButton;
class UIJoystick;

namespace kl {
class Component;
}

namespace kl::app {

// The on-screen button that raises `action` when pressed: an enabled UIButton with a rectangle
// on an active object; nullptr when there is none.
UIButton* OnScreenButton(INPUTACTION action);
// The on-screen button that holds the defend flag; nullptr when there is none.
UIButton* OnScreenDefendButton();
// The joystick and the buttons above, kept between calls for one that looks them up every
// frame: each search walks the whole scene. A kept button is searched for again once it is
// destroyed (with its scene), off screen (inactive, disabled, without a rectangle) or raising
// another action; the joystick once it is destroyed or inactive (KeptOfType).
class OnScreenControls {
 public:
  UIButton* Button(INPUTACTION action);
  UIButton* DefendButton();
  // The first joystick on an active object, enabled or not; nullptr when there is none.
  UIJoystick* Joystick();

 private:
  std::map<INPUTACTION, Ref<UIButton>> buttons_;
  Ref<UIButton> defend_;
  KeptOfType<UIJoystick> stick_;
};

// The centre of a control's rectangle, in screen pixels; (0, 0) for a control without one.
Vector2 ScreenCentre(const Component& control);

}  // namespace kl::app
