#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. It turns the window's events into the
// engine's input, application state and focus and toggles full screen on F11, on the game thread.
// When the world reaches its drawing step it builds that frame's drawing on the game thread (what
// the world and the interface draw, read from the scene) and hands it, when the frame is shown,
// to a render thread of its own, which holds the context from Attach on and submits the drawing.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/render/display.h"
#include "render/device_input.h"
#include "render/frame_handover.h"
#include "render/ui_frame.h"
#include "render/ui_pass.h"
#include "render/world_frame.h"
#include "render/world_pass.h"

namespace kl::render {

class SdlDisplay final : public engine::Display {
 public:
  // Opens the window of `width` x `height`, whose keys, pad and focus also drive `controls`, and
  // prepares its drawing (shaders, the font's atlas). Returns nullptr with the reason in `error`
  // when no display, no OpenGL 3.3 context or no shader can be had. On the thread that opens
  // windows (engine::DisplayOpener).
  static std::unique_ptr<engine::Display> Open(engine::DeviceControls& controls, int width,
                                               int height, std::string& error);
  ~SdlDisplay() override;

  void Attach() override;
  void DrawMissedFrame() override;
  bool PumpEvents() override;
  void Present() override;
  std::string SaveScreenshot(const std::string& path) override;
  DrawTime TakeDrawTime() override;

  // The attached window that draws the current world's frames, or nullptr.
  static SdlDisplay* Active();
  // Builds the current world's frame for the render thread (the drawing step); Present hands it
  // over.
  void BuildFrame();

 private:
  // One frame's drawing, as the render thread reads it.
  struct Frame {
    int width = 0, height = 0;  // the window's drawable, in pixels
    WorldPacket world;
    UiPacket ui;
  };

  explicit SdlDisplay(engine::DeviceControls& controls) : input_(controls) {}
  void FollowSize();
  // Draws `frame` into the back buffer. Render thread.
  void Submit(const Frame& frame);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string driver_;  // the OpenGL version and renderer, for the log
  // Game thread: building the frames.
  std::unique_ptr<WorldFrame> worldFrame_;
  std::unique_ptr<UiFrame> uiFrame_;
  bool built_ = false;  // a frame was built and not yet handed over
  // Render thread, once attached: submitting them.
  std::unique_ptr<WorldPass> world_;
  std::unique_ptr<UiPass> ui_;
  std::unique_ptr<FrameHandover<Frame>> handover_;
  DeviceInput input_;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
  DrawTime drawn_;
};

}  // namespace kl::render
