#include "engine/input/pointer_input.h"

#include "engine/input/input_watch.h"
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
  if (InputWatcher* watcher = CurrentInputWatcher()) {
    for (const PointerEvent& e : out)
      watcher->Pointer(e);
  }
  return out;
}

}  // namespace kl::engine
