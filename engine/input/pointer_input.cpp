#include "engine/input/pointer_input.h"

#include "platform/statics.h"

namespace kl::engine {

namespace {
Static<std::vector<PointerEvent>> g_queue;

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
  std::vector<PointerEvent> out;
  out.swap(*g_queue);
  return out;
}

}  // namespace kl::engine
