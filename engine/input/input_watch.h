#pragma once
// A watcher of the input that reaches the game: at each frame's input step the device reports
// the key changes and axis settings it applies and the interface reports the pointer events it
// takes, in the order they were queued. Every source (the window, scripts, the bot) queues
// through these, so the watcher sees all of it. One watcher at a time; none by default.
// Main thread.
#include <string>

#include "engine/input/pointer_input.h"
#include "platform/input.h"

namespace kl::engine {

class InputWatcher {
 public:
  virtual ~InputWatcher() = default;
  virtual void Key(KeyCode key, bool down) = 0;
  virtual void Axis(const std::string& name, float value) = 0;
  virtual void Pointer(const PointerEvent& event) = 0;
};

// Null stops watching.
void SetInputWatcher(InputWatcher* watcher);
InputWatcher* CurrentInputWatcher();

}  // namespace kl::engine
