/*
 * Backs the application calls with one state object shared by the whole process; the setters just
 * store values there for the getters to return. Opening an address does more: it checks the
 * scheme, records the address and, when launching is on, starts the opener program.
 */
#include "platform/app.h"

#include <sys/utsname.h>

#include "engine/core/app_state.h"
#include "engine/core/detached_process.h"
#include "platform/log.h"

namespace kl {

engine::AppState& engine::AppState::Get() {
  static AppState state;
  return state;
}

namespace {
engine::AppState& S() {
  return engine::AppState::Get();
}

bool AllowedScheme(std::string_view address) {
  for (std::string_view scheme : {"http://", "https://", "market://"}) {
    if (address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}
}  // namespace

void Application::Quit() {
  S().quit = true;
}
bool Application::QuitRequested() {
  return S().quit;
}

bool Application::OpenURL(std::string_view address) {
  if (!AllowedScheme(address)) {
    Log::Error("refused to open the address '" + std::string(address) +
               "': only http, https and market addresses are opened");
    return false;
  }
  // Recorded before the launch, so an address stays listed even when the opener fails to start.
  // With launching off, recording it counts as success.
  S().opened.emplace_back(address);
  if (S().launchOpener) {
    // The address is one argument of the opener; no shell ever sees it.
    std::string error;
    if (!engine::StartDetached({S().opener, std::string(address)}, error)) {
      Log::Error("could not open the address: " + error);
      return false;
    }
  }
  return true;
}

Reachability Application::InternetReachability() {
  return S().reachability;
}
void Application::SetInternetReachability(Reachability r) {
  S().reachability = r;
}
int Application::ScreenWidth() {
  return S().screenWidth;
}
int Application::ScreenHeight() {
  return S().screenHeight;
}
void Application::SetScreenSize(int width, int height) {
  S().screenWidth = width;
  S().screenHeight = height;
}
int Application::SleepTimeout() {
  return S().sleepTimeout;
}
void Application::SetSleepTimeout(int seconds) {
  S().sleepTimeout = seconds;
}
bool Application::Focused() {
  return S().focused;
}

void Application::SetOperatingSystem(std::string description) {
  S().operatingSystem = std::move(description);
}

std::string Application::OperatingSystem() {
  // A description that was set wins; otherwise the kernel is asked on each call, with a plain name
  // to fall back on.
  if (!S().operatingSystem.empty()) return S().operatingSystem;
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

}  // namespace kl
