#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. It turns the window's events into the
// engine's input, application state and focus, toggles full screen on F11, and draws each frame
// (the world, then the interface) when the world reaches its drawing step. Main thread, but for
// Open.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/render/display.h"
#include "render/device_input.h"
#include "render/ui_pass.h"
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

  // The open window that draws the current world's frames, or nullptr.
  static SdlDisplay* Active();
  // Draws the current world's frame into the back buffer (the drawing step).
  void DrawFrame();

 private:
  explicit SdlDisplay(engine::DeviceControls& controls) : input_(controls) {}
  void FollowSize();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<WorldPass> world_;
  std::unique_ptr<UiPass> ui_;
  DeviceInput input_;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
  DrawTime drawn_;
};

}  // namespace kl::render
