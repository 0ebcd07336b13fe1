#pragma once
// Whether one of the game's interface screens (UIManager's, by name) is on view.
namespace kl::app {

// False when there is no interface or no screen of that name.
bool ScreenShown(const char* name);

}  // namespace kl::app
