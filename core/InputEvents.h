#pragma once
// The two broadcast input events: a movement direction every frame and combat actions as they
// happen. The input manager raises them; the hero, and menus that take keyboard or pad input,
// subscribe. Main thread.
#include "core/UnitEnums.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/statics.h"

// A direction: x horizontal (+1 right), y vertical (+1 up).
using InputEventHandler = kl::Event<kl::Vector2>;
using CombatInputEventHandler = kl::Event<INPUTACTION>;

struct InputEvents {
  static inline kl::Static<InputEventHandler> onInputEvent;
  static inline kl::Static<CombatInputEventHandler> onCombatInputEvent;
};
