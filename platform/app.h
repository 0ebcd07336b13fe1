#pragma once
// Application services: quitting, opening a web address, reachability, the screen and the
// operating system's description. Main thread.
#include <string>
#include <string_view>

namespace kl {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

namespace Application {
// Ends the run after the current frame.
void Quit();
bool QuitRequested();
// Hands a web address to the system. Only http, https and the store's "market" scheme are
// opened; anything else writes an error log line and is refused (returns false).
bool OpenURL(std::string_view address);
Reachability InternetReachability();
void SetInternetReachability(Reachability r);
// Screen size in pixels (1280 x 720 headless).
int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int width, int height);
// Seconds of inactivity before the screen sleeps; -1 never.
int SleepTimeout();
void SetSleepTimeout(int seconds);
// The operating system's description ("Linux 6.1.0" on a desktop, or what SetOperatingSystem
// gave).
std::string OperatingSystem();
// Replaces the description (a stand-in playing a device); empty restores this machine's.
void SetOperatingSystem(std::string description);
// Whether the window has input focus (always true headless unless a script says otherwise).
bool Focused();
}  // namespace Application

}  // namespace kl
