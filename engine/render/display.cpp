#include "engine/render/display.h"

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
}  // namespace

bool RegisterDisplayOpener(DisplayOpener opener) {
  Opener() = opener;
  return true;
}

std::unique_ptr<Display> OpenDisplay(DeviceControls& controls, std::string& error) {
  if (!Opener()) {
    error = "this build has no renderer";
    return nullptr;
  }
  return Opener()(controls, error);
}

Display* CurrentDisplay() {
  return ActiveDisplay();
}

void SetCurrentDisplay(Display* display) {
  ActiveDisplay() = display;
}

}  // namespace kl::engine
