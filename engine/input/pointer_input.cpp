/*
 * Buffers pointer events between frames and hands them out through one of two calls, depending on
 * whether the game or a held frame takes the input. Both empty the same queue, and they share the
 * set of pressed pointers, which decides the releases a held frame must keep for the game.
 */
#include "engine/input/pointer_input.h"

#include <set>

#include "engine/input/input_watch.h"
#include "platform/statics.h"

namespace kl::engine {

namespace {
Static<std::vector<PointerEvent>> g_queue;
Static<std::vector<PointerEvent>> g_held;     // this held frame's events
Static<std::vector<PointerEvent>> g_waiting;  // releases held back for the game's next frame
Static<std::set<int>> g_pressed;              // pointers the game has seen go down and not up

void Queue(PointerAction action, int pointerId, Vector2 position) {
  g_queue->push_back({action, pointerId, position});
}
}  // namespace

void PointerInput::QueueDown(int pointerId, Vector2 position) {
  Queue(PointerAction::Down, pointerId, position);
}

void PointerInput::QueueMove(int pointerId, Vector2 position) {
  Queue(PointerAction::Move, pointerId, position);
}

void PointerInput::QueueUp(int pointerId, Vector2 position) {
  Queue(PointerAction::Up, pointerId, position);
}

std::vector<PointerEvent> PointerInput::TakeQueued() {
  // Ends the held frame's list, so HeldEvents is empty in the game's frames.
  g_held->clear();
  std::vector<PointerEvent> out;
  // Waiting releases are older than anything in the queue, so they go out first.
  out.swap(*g_waiting);
  out.insert(out.end(), g_queue->begin(), g_queue->end());
  g_queue->clear();
  for (const PointerEvent& e : out) {
    if (e.action == PointerAction::Down) g_pressed->insert(e.pointerId);
    if (e.action == PointerAction::Up) g_pressed->erase(e.pointerId);
  }
  if (InputWatcher* watcher = CurrentInputWatcher()) {
    for (const PointerEvent& e : out)
      watcher->Pointer(e);
  }
  return out;
}

void PointerInput::TakeWhileHeld() {
  g_held->clear();
  g_held->swap(*g_queue);
  for (const PointerEvent& e : *g_held) {
    // Erasing tests and forgets the press in one step: a second release of the same pointer, or
    // one whose press the game never saw, is not kept.
    if (e.action == PointerAction::Up && g_pressed->erase(e.pointerId) > 0) g_waiting->push_back(e);
  }
}

const std::vector<PointerEvent>& PointerInput::HeldEvents() {
  return *g_held;
}

}  // namespace kl::engine
