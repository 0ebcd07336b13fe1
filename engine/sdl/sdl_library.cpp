/*
 * Loads SDL at run time and defines SDL's functions itself, each forwarding to the loaded library,
 * so that callers use the usual names and headers. One macro list is expanded three times: into a
 * table of pointers, into the lookups that fill it, and into the forwarding functions; a new line
 * in the list extends all three. LoadSdl must succeed before the first SDL call, since every
 * forward goes through LoadedSdl, which aborts otherwise.
 */
#include "engine/sdl/sdl_library.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

// Every SDL function the game calls: its result, name, parameters and the arguments it passes
// on. The compiler holds each line to the declaration in SDL's own headers.
#define KL_SDL_FUNCTIONS(X)                                                                       \
  X(int, SDL_InitSubSystem, (Uint32 flags), (flags))                                              \
  X(void, SDL_QuitSubSystem, (Uint32 flags), (flags))                                             \
  X(const char*, SDL_GetError, (void), ())                                                        \
  X(void, SDL_TLSCleanup, (void), ())                                                             \
  X(int, SDL_PollEvent, (SDL_Event * event), (event))                                             \
  X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), \
    (title, x, y, w, h, flags))                                                                   \
  X(void, SDL_DestroyWindow, (SDL_Window * window), (window))                                     \
  X(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))               \
  X(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))           \
  X(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))                        \
  X(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))                         \
  X(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))     \
  X(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))                               \
  X(int, SDL_GL_SetSwapInterval, (int interval), (interval))                                      \
  X(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))          \
  X(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))                                     \
  X(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))          \
  X(void, SDL_GameControllerClose, (SDL_GameController * pad), (pad))                             \
  X(const char*, SDL_GameControllerName, (SDL_GameController * pad), (pad))                       \
  X(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * pad), (pad))              \
  X(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))                \
  X(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))                       \
  X(const char*, SDL_JoystickNameForIndex, (int device_index), (device_index))                    \
  X(SDL_AudioDeviceID, SDL_OpenAudioDevice,                                                       \
    (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,    \
     int allowed_changes),                                                                        \
    (device, iscapture, desired, obtained, allowed_changes))                                      \
  X(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))                                   \
  X(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))           \
  X(int, SDL_QueueAudio, (SDL_AudioDeviceID dev, const void* data, Uint32 len), (dev, data, len)) \
  X(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev))

namespace kl::engine {

namespace {

// The loaded library's functions, filled by LoadSdl.
struct SdlFunctions {
// The pointer's type comes from SDL's own declaration. The :: is needed because the member has the
// same name as the function and would hide it.
#define KL_SDL_POINTER(result, name, params, args) decltype(&::name) name = nullptr;
  KL_SDL_FUNCTIONS(KL_SDL_POINTER)
#undef KL_SDL_POINTER
};

SdlFunctions gSdlFunctions;
// Set once the table is complete. LoadedSdl reads it without the lock, so LoadSdl must have
// returned before another thread makes an SDL call.
bool gSdlLoaded = false;

// A call before a successful LoadSdl is a fault in the caller: there is no SDL to call.
const SdlFunctions& LoadedSdl() {
  // Also reached after a failed LoadSdl. SDL_GetError is itself a forward, so it cannot explain
  // that failure; LoadSdl's `error` does.
  if (!gSdlLoaded) {
    std::fputs("an SDL function was called before SDL was loaded\n", stderr);
    std::abort();
  }
  return gSdlFunctions;
}

}  // namespace

// Once loaded, further calls return true at once. A failure leaves nothing behind, so a later call
// tries again from the start.
bool LoadSdl(std::string& error) {
  static std::mutex loading;
  std::lock_guard lock(loading);
  if (gSdlLoaded) return true;
  // RTLD_NOW makes unresolved symbols fail here and not in the middle of the game. RTLD_LOCAL
  // keeps the library's names out of the global scope, where the forwards below bear the same
  // ones. On success the handle stays open, because the table points into the library.
  void* library = dlopen(KL_SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror may return null, from which a std::string must not be built; the library's name
    // stands in for it.
    const char* why = dlerror();
    error = std::string("SDL cannot be loaded (") + (why ? why : KL_SDL_LIBRARY) + ")";
    return false;
  }
  // Filled aside, so that a missing function leaves the shared table untouched.
  SdlFunctions loaded;
// Looking up through the handle finds the library's function, not the forward of the same name
// defined here. KL_SDL_LIBRARY has to be a string literal, as it is joined to the text beside it.
#define KL_SDL_RESOLVE(result, name, params, args)                          \
  loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  if (!loaded.name) {                                                       \
    error = std::string(KL_SDL_LIBRARY " has no ") + #name;                 \
    dlclose(library);                                                       \
    return false;                                                           \
  }
  // Every function in the list is required: a library lacking one is closed and refused.
  KL_SDL_FUNCTIONS(KL_SDL_RESOLVE)
#undef KL_SDL_RESOLVE
  gSdlFunctions = loaded;
  gSdlLoaded = true;
  return true;
}

}  // namespace kl::engine

extern "C" {
// SDL_GL_SetSwapInterval(1) becomes a call of the table's pointer with (interval), the parentheses
// coming from the list. The return also serves the void functions, since C++ lets them return a
// void expression.
#define KL_SDL_FORWARD(result, name, params, args) \
  result name params {                             \
    return kl::engine::LoadedSdl().name args;      \
  }
KL_SDL_FUNCTIONS(KL_SDL_FORWARD)
#undef KL_SDL_FORWARD
}
#undef KL_SDL_FUNCTIONS
