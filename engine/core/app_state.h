#pragma once
// Engine-side state behind platform/app.h.
#include <string>
#include <vector>

#include "platform/app.h"

namespace kl::engine {

struct AppState {
  bool quit = false;
  Reachability reachability = Reachability::ViaLocalAreaNetwork;
  int screenWidth = 1280;
  int screenHeight = 720;
  int sleepTimeout = -2;
  bool focused = true;
  // Whether OpenURL starts the desktop's opener (windowed runs); otherwise it only records.
  bool launchOpener = false;
  std::string opener = "xdg-open";  // the program given each address as its one argument
  std::vector<std::string> opened;  // every address handed to the system
  std::string operatingSystem;      // the description a stand-in set; empty: this machine's

  static AppState& Get();
  void Reset() { *this = AppState(); }
};

}  // namespace kl::engine
