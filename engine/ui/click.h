#pragma once
// A click on an interface object from code (scripts, tools): a press and a release of the
// mouse pointer at the centre of the object's rectangle, queued for the next frame's input
// step. Whatever is topmost there takes it, as it would take a player's click.
#include "platform/game_object.h"

namespace kl::engine {

enum class ClickOutcome {
  Queued,
  Inactive,      // the object is not active in the hierarchy: nothing was queued
  NotAnElement,  // the object has no RectTransform: nothing was queued
};

ClickOutcome QueueClick(GameObject& object);

}  // namespace kl::engine
