/*
 * Queues both halves of the click at one point, taken from ScreenRect, which brings the object's
 * layout up to date before measuring; either failed check returns before anything is queued.
 */
#include "engine/ui/click.h"

#include "engine/input/pointer_input.h"
#include "platform/ui_events.h"
#include "platform/ui_rect.h"

namespace kl::engine {

ClickOutcome QueueClick(GameObject& object) {
  if (!object.ActiveInHierarchy()) return ClickOutcome::Inactive;
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect) return ClickOutcome::NotAnElement;
  Vector2 at = rect->ScreenRect().Center();
  PointerInput::QueueDown(kMousePointerId, at);
  PointerInput::QueueUp(kMousePointerId, at);
  return ClickOutcome::Queued;
}

}  // namespace kl::engine
