#pragma once
// Finding the on-screen touch controls that the scenario words, the bot and the keyboard and
// pad binding all press with pointer events. Main thread.
#include "core/UnitEnums.h"
#include "platform/math.h"

class UIButton;

namespace kl {
class Component;
}

namespace kl::app {

// The on-screen button that raises `action` when pressed: an enabled UIButton with a rectangle
// on an active object; nullptr when there is none.
UIButton* OnScreenButton(INPUTACTION action);
// The on-screen button that holds the defend flag; nullptr when there is none.
UIButton* OnScreenDefendButton();
// The centre of a control's rectangle, in screen pixels; (0, 0) for a control without one.
Vector2 ScreenCentre(const Component& control);

}  // namespace kl::app
