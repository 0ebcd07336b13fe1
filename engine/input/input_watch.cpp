/*
 * Keeps the one input watcher and announces focus changes, storing the new state first so that
 * whoever is told of the change can already read it.
 */
#include "engine/input/input_watch.h"

#include "engine/core/app_state.h"
#include "engine/core/world.h"
#include "platform/statics.h"

namespace kl::engine {

namespace {
Static<InputWatcher*> g_watcher;
}  // namespace

void SetInputWatcher(InputWatcher* watcher) {
  *g_watcher = watcher;
}

InputWatcher* CurrentInputWatcher() {
  return *g_watcher;
}

void ChangeFocus(bool focused) {
  AppState::Get().focused = focused;
  if (*g_watcher) (*g_watcher)->Focus(focused);
  World::Current().BroadcastFocus(focused);
}

}  // namespace kl::engine
