#pragma once
// What the windowed frame loop needs of a window: its events, showing a drawn frame, reading the
// frame back as a picture and the time spent drawing. The window and its drawing live in render/,
// which registers a way to open one at start-up; builds without render/ have none, and then the
// game runs headless. A window opens on a thread of its own while the game loads (most of a
// window's start-up is its driver loading). Once attached, the window's drawing context belongs
// to a render thread of the window's own, which submits the frames the game thread builds;
// everything here is called on the game thread (the one that runs the frames).
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/math.h"

namespace kl::engine {

// What the window's keys, game pad and focus drive besides the engine's own input (the
// application binds them to the on-screen controls). Called by the window while it takes its
// events; game thread, between frames.
class DeviceControls {
 public:
  virtual ~DeviceControls() = default;
  // A key or pad button went down or up (pad buttons as JoystickButton0..).
  virtual void SetKey(KeyCode key, bool down) = 0;
  // The pad's left stick, each axis -1..1, +y up.
  virtual void SetStick(Vector2 stick) = 0;
  // A finger or the mouse button went down on the window.
  virtual void PointerPressed() {}
  // The window lost focus: let go of whatever the keys and the pad hold.
  virtual void ReleaseAll() = 0;
  // After the window's events of this frame.
  virtual void Apply() = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  // Makes the opened window the calling thread's: starts its render thread, which holds its
  // drawing context from then on, takes its drawable size as the screen's and logs a line
  // naming what draws it. Called once, on the thread that runs the frames, before anything else.
  virtual void Attach() = 0;
  // Takes the window's pending events into the engine (pointer, keys, pad, resize, focus).
  // Returns false once the window has been closed.
  virtual bool PumpEvents() = 0;
  // Builds the drawing of the last world frame as its drawing step would have, for a frame that
  // ran before the window was attached.
  virtual void DrawMissedFrame() = 0;
  // Shows the frame the last world frame drew: hands its drawing to the render thread, once that
  // has finished the frame before, and returns without waiting for it.
  virtual void Present() = 0;
  // Writes the last drawn frame to `path` as a PNG (after the frame in flight is drawn). Returns
  // an empty text on success, else why it could not be written.
  virtual std::string SaveScreenshot(const std::string& path) = 0;
  // Time spent drawing.
  struct DrawTime {
    // The game thread's own drawing: reading the scene, building what is drawn and handing it to
    // the render thread, without waiting for the render thread.
    std::chrono::steady_clock::duration issued{};
    // The game thread's wait for the render thread to finish the frame before.
    std::chrono::steady_clock::duration presented{};
    // The render thread's: uploading and submitting `renderedFrames` frames and showing them
    // (the buffer swap).
    std::chrono::steady_clock::duration rendered{};
    long long renderedFrames = 0;
    // The render thread's processor time for those frames: submitting them, and showing them.
    std::chrono::nanoseconds submitCpu{};
    std::chrono::nanoseconds swapCpu{};
  };
  // The drawing time since the previous call (zero when nothing was drawn or shown).
  virtual DrawTime TakeDrawTime() = 0;
};

// Opens a window of `width` x `height` pixels whose keys, pad and focus also drive `controls`
// (which must outlive it), or returns nullptr with the reason in `error`. Runs on a thread of its
// own while the game thread loads the game, so it touches nothing of the engine's; it leaves the
// window's drawing context free for Display::Attach.
using DisplayOpener = std::unique_ptr<Display> (*)(DeviceControls& controls, int width, int height,
                                                   std::string& error);

// Called once at start-up by the library that provides windows. Returns true (for static
// initialisers).
bool RegisterDisplayOpener(DisplayOpener opener);

// A window being opened, with the registered opener, on a thread of its own. Destroying it before
// Take waits for the opening and closes the window.
class DisplayOpening {
 public:
  // Starts opening a window of `width` x `height` pixels whose keys, pad and focus also drive
  // `controls` (which must outlive this and the window).
  DisplayOpening(DeviceControls& controls, int width, int height);
  // Waits for the window and attaches it to the calling thread. Returns nullptr with the reason
  // in `error` when no opener was registered or the window cannot be opened. Once only.
  std::unique_ptr<Display> Take(std::string& error);

 private:
  std::string error_;  // written by the opening thread, read after it has ended
  std::future<std::unique_ptr<Display>> display_;
};

// The window of this run while the windowed loop runs (screenshot commands use it), or nullptr.
Display* CurrentDisplay();
void SetCurrentDisplay(Display* display);

// The controls this run's device keys drive besides the engine's own input (the application's
// binding, in windowed and headless runs alike), or nullptr.
DeviceControls* CurrentDeviceControls();
void SetCurrentDeviceControls(DeviceControls* controls);

// A device key or pad button went down or up, from the window's events or a script's `key`: the
// engine's input takes it at the next frame's input step, and `controls` (unless null) hears of
// it at once. Game thread, between frames.
void QueueDeviceKey(DeviceControls* controls, KeyCode key, bool down);

}  // namespace kl::engine
