#pragma once
// SDL is loaded when the windowed game first needs it (the window and its devices, the sound
// device) instead of being linked: the distribution's SDL links the whole X11, Wayland,
// PulseAudio and ALSA stack, some fifty libraries that every headless run would otherwise map
// and relocate before its first line runs. The SDL functions the engine and render/ call are
// defined in sdl_library.cpp and forward to the loaded library; a new one is added to the list
// there. The window's opening thread loads it first; calls go on from the main thread once that
// thread has ended.
#include <string>

namespace kl::engine {

// Loads SDL, once per process; any thread. Returns false with the reason in `error` when it cannot
// be loaded or lacks a function the game calls; no SDL function may be called then.
bool LoadSdl(std::string& error);

}  // namespace kl::engine
