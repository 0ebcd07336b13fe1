#pragma once
// Pointer events from their sources (the window's mouse and touch events, scripts, the bot),
// queued between frames and handed to the interface at the frame's input step, in order.
// Positions are screen pixels with the origin at the bottom-left corner and +y up; a source
// whose device counts from the top converts. Main thread.
//
// While the game is held (world.h), a held frame's input step takes the queue for what holds the
// game (HeldEvents) and none of it reaches the game, except the release of a pointer the game
// saw pressed: that waits for the game's next frame, so no press stays down for it.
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
// At a held frame's input step: takes the queue (the watcher hears none of it) into HeldEvents.
void TakeWhileHeld();
// What was queued for this held frame, oldest first; empty in the game's frames.
const std::vector<PointerEvent>& HeldEvents();
}  // namespace PointerInput

}  // namespace kl::engine
