/*
 * Keeps two process-wide pointers, the function that opens a window and the display in use, as
 * function-local statics: each is null until set, and registration works even during static
 * initialisation.
 */
#include "app/lib/windowed/display.h"

namespace kl::app {

namespace {
DisplayOpener& Opener() {
  static DisplayOpener opener = nullptr;
  return opener;
}
Display*& Current() {
  static Display* display = nullptr;
  return display;
}
}  // namespace

bool RegisterDisplayOpener(DisplayOpener opener) {
  Opener() = opener;
  return true;
}

std::unique_ptr<Display> OpenDisplay(std::string& error) {
  if (!Opener()) {
    error = "this build has no renderer";
    return nullptr;
  }
  return Opener()(error);
}

Display* CurrentDisplay() {
  return Current();
}

void SetCurrentDisplay(Display* display) {
  Current() = display;
}

}  // namespace kl::app
