#pragma once
// A watcher of the input that reaches the game: at each frame's input step the device reports
// the key changes and axis settings it applies and the interface reports the pointer events it
// takes, in the order they were queued. Every source (the window, scripts, the bot) queues
// through these, so the watcher sees all of it; the application's focus changes, which the
// game also reacts to, go through ChangeFocus and are reported too. One watcher at a time;
// none by default. Main thread.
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
  // Before the components hear of the change.
  virtual void Focus(bool focused) { (void)focused; }
};

// Null stops watching.
void SetInputWatcher(InputWatcher* watcher);
InputWatcher* CurrentInputWatcher();

// The application gained or lost the focus: records it for Application::Focused, tells the
// watcher, then every OnApplicationFocus of the world.
void ChangeFocus(bool focused);

}  // namespace kl::engine
