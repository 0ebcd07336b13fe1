#pragma once
// Pointer events from their sources (the window's mouse and touch events, scripts, the bot),
// queued between frames and handed to the interface at the frame's input step, in order.
// Positions are screen pixels with the origin at the bottom-left corner and +y up; a source
// whose device counts from the top converts. Main thread.
#include <vector>

#include "platform/math.h"

namespace kl::engine {

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
  PointerAction action = PointerAction::Down;
  int pointerId = 0;  // the mouse is kMousePointerId (ui_events.h), touches 0, 1, ...
  Vector2 position;
};

namespace PointerInput {
void QueueDown(int pointerId, Vector2 position);
void QueueMove(int pointerId, Vector2 position);
void QueueUp(int pointerId, Vector2 position);
// Everything queued since the last call, oldest first; the queue is left empty.
std::vector<PointerEvent> TakeQueued();
}  // namespace PointerInput

}  // namespace kl::engine
