/*
 * Keeps the run's opener, display and controls, and carries a window from the thread that opens it
 * to the game thread. DisplayOpening starts the opener in its constructor; Take collects the
 * result and attaches it to the caller's thread.
 */
#include "engine/render/display.h"

#include "engine/input/input_device.h"

namespace kl::engine {

namespace {
DisplayOpener& Opener() {
  static DisplayOpener opener = nullptr;
  return opener;
}
Display*& ActiveDisplay() {
  static Display* display = nullptr;
  return display;
}
DeviceControls*& ActiveControls() {
  static DeviceControls* controls = nullptr;
  return controls;
}
}  // namespace

bool RegisterDisplayOpener(DisplayOpener opener) {
  Opener() = opener;
  return true;
}

DisplayOpening::DisplayOpening(DeviceControls& controls, int width, int height) {
  if (!Opener()) {
    error_ = "this build has no renderer";
    return;
  }
  // The thread writes error_ by reference. display_ is declared after error_ and so destroyed
  // first, and its destructor waits for the thread while error_ still exists.
  display_ =
      std::async(std::launch::async, Opener(), std::ref(controls), width, height, std::ref(error_));
}

std::unique_ptr<Display> DisplayOpening::Take(std::string& error) {
  // Without an opener the future was never valid, and get() leaves it invalid, so a second Take
  // returns null.
  std::unique_ptr<Display> display = display_.valid() ? display_.get() : nullptr;
  if (!display) {
    error = error_;
    return nullptr;
  }
  display->Attach();
  return display;
}

Display* CurrentDisplay() {
  return ActiveDisplay();
}

void SetCurrentDisplay(Display* display) {
  ActiveDisplay() = display;
}

DeviceControls* CurrentDeviceControls() {
  return ActiveControls();
}

void SetCurrentDeviceControls(DeviceControls* controls) {
  ActiveControls() = controls;
}

void QueueDeviceKey(DeviceControls* controls, KeyCode key, bool down) {
  InputDevice::Get().QueueKey(key, down);
  if (controls) controls->SetKey(key, down);
}

}  // namespace kl::engine
