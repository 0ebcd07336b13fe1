#include "engine/input/input_watch.h"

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

}  // namespace kl::engine
