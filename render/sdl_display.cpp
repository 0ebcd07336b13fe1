#include "render/sdl_display.h"

#include <epoxy/gl.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/app_state.h"
#include "engine/core/system_registry.h"
#include "engine/input/input_watch.h"
#include "engine/scene/asset_cache.h"
#include "engine/sdl/sdl_library.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/ui_gui.h"

namespace kl::render {

namespace {

SdlDisplay* gActive = nullptr;

// Names the first asset file that could not be loaded in a line at the top of the window, over
// the game, so a broken picture or sound is seen and not only logged.
void ShowAssetFailures() {
  const std::vector<std::string>& failed = engine::FailedAssetFiles();
  if (failed.empty()) return;
  GUIStyle style;
  style.fontSize = 16;
  style.color = Color(1.0f, 0.3f, 0.25f);
  std::string text = "could not load " + failed.front();
  if (failed.size() > 1) text += " and " + std::to_string(failed.size() - 1) + " more";
  GUI::Label(Rect(8, 8, static_cast<float>(Application::ScreenWidth()) - 16, 24),
             text + " (see the log)", style);
}

// Builds the world's frame at its drawing step while a window is attached.
class RenderSystem final : public System {
 public:
  void Draw() override {
    SdlDisplay* display = SdlDisplay::Active();
    if (!display) return;
    ShowAssetFailures();
    display->BuildFrame();
  }
};

}  // namespace

KL_SYSTEM(RenderSystem);

[[maybe_unused]] static const bool kRegistered = engine::RegisterDisplayOpener(&SdlDisplay::Open);

std::unique_ptr<engine::Display> SdlDisplay::Open(engine::DeviceControls& controls, int width,
                                                  int height, std::string& error) {
  // The font bakes on a thread of its own while SDL and the driver load.
  struct Baked {
    Font font;
    std::string error;
  };
  std::future<Baked> baking = std::async(std::launch::async, [] {
    Baked baked;
    baked.font.Load(KL_FONT_FILE, baked.error);
    return baked;
  });
  if (!engine::LoadSdl(error)) {
    error = "no display can be opened (" + error + ")";
    return nullptr;
  }
  // SDL keeps data for each thread that calls it (its current context, its last error); the
  // opening thread ends once the window is open, so it lets go of them on the way out.
  struct OpeningThreadDone {
    ~OpeningThreadDone() { SDL_TLSCleanup(); }
  } threadDone;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no display can be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<SdlDisplay> d(new SdlDisplay(controls));
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  d->window_ =
      SDL_CreateWindow("Knuckle Lane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!d->window_) {
    error = std::string("no window can be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  d->context_ = SDL_GL_CreateContext(d->window_);
  if (!d->context_) {
    error = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
    return nullptr;
  }
  d->driver_ = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
               ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  d->worldFrame_ = std::make_unique<WorldFrame>();
  d->world_ = std::make_unique<WorldPass>();
  d->ui_ = std::make_unique<UiPass>();
  if (!d->world_->Init(d->worldFrame_->Meshes(), error)) return nullptr;
  Baked baked = baking.get();
  if (!baked.error.empty()) {
    error = baked.error;
    return nullptr;
  }
  if (!d->ui_->Init(baked.font, error)) return nullptr;
  d->uiFrame_ = std::make_unique<UiFrame>(std::move(baked.font));
  // The frames are drawn on the render thread, which takes the context in Attach.
  SDL_GL_MakeCurrent(d->window_, nullptr);
  return d;
}

void SdlDisplay::Attach() {
  handover_ = std::make_unique<FrameHandover<Frame>>([this](Frame& frame) { Submit(frame); },
                                                     [this] { SDL_GL_SwapWindow(window_); });
  handover_->Run([this] {
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(0);
  });
  FollowSize();
  Log::Info("window open: " + driver_);
  gActive = this;
}

SdlDisplay::~SdlDisplay() {
  if (gActive == this) gActive = nullptr;
  // The buffers, textures and programs are deleted in their own context: on the render thread
  // once there is one, else here, with the context taken back (it is free once the window is
  // open).
  if (handover_) {
    handover_->Run([this] {
      world_.reset();
      ui_.reset();
      SDL_GL_MakeCurrent(window_, nullptr);
      // The render thread ends here: SDL lets go of what it kept for it.
      SDL_TLSCleanup();
    });
    handover_.reset();
  } else {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    world_.reset();
    ui_.reset();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

SdlDisplay* SdlDisplay::Active() {
  return gActive;
}

void SdlDisplay::FollowSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (width_ > 0 && height_ > 0) Application::SetScreenSize(width_, height_);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  input_.SetWindowScale(w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1,
                        h > 0 ? static_cast<float>(height_) / static_cast<float>(h) : 1);
}

bool SdlDisplay::PumpEvents() {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      open = false;
    } else if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          open = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The drawable changes size under the frame in flight only once it is drawn.
          handover_->Wait();
          FollowSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          input_.Handle(e, height_);
          if (engine::AppState::Get().focused != focused) engine::ChangeFocus(focused);
          break;
        }
        default:
          break;
      }
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
      fullscreen_ = !fullscreen_;
      handover_->Wait();
      SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      FollowSize();
    } else {
      input_.Handle(e, height_);
    }
  }
  input_.Apply();
  return open;
}

void SdlDisplay::BuildFrame() {
  auto began = std::chrono::steady_clock::now();
  Frame& frame = handover_->Building();
  frame.width = width_;
  frame.height = height_;
  uiFrame_->Build(width_, height_, frame.ui);
  // Under an interface that covers the screen the world is not drawn, so it is not built either.
  if (!frame.ui.coversScreen) worldFrame_->Build(height_, frame.world);
  built_ = true;
  drawn_.issued += std::chrono::steady_clock::now() - began;
}

void SdlDisplay::Submit(const Frame& frame) {
  if (!frame.ui.coversScreen) world_->Draw(frame.world, frame.width, frame.height);
  ui_->Draw(frame.ui, frame.width, frame.height);
}

void SdlDisplay::DrawMissedFrame() {
  ShowAssetFailures();
  BuildFrame();
}

void SdlDisplay::Present() {
  if (!built_) return;
  auto began = std::chrono::steady_clock::now();
  handover_->Wait();
  auto handing = std::chrono::steady_clock::now();
  handover_->Hand();
  built_ = false;
  auto handed = std::chrono::steady_clock::now();
  drawn_.presented += handing - began;
  drawn_.issued += handed - handing;
}

std::string SdlDisplay::SaveScreenshot(const std::string& path) {
  // The frame the game drew last, drawn again (the shown one may already have been swapped
  // away); that drawing does not count as the game's.
  const Frame& frame = built_ ? handover_->Building() : handover_->Handed();
  const int width = frame.width, height = frame.height;
  if (width <= 0 || height <= 0) return "the window has no size";
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  bool read = false;
  handover_->Run([&] {
    Submit(frame);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    read = glGetError() == GL_NO_ERROR;
  });
  if (!read) return "the frame cannot be read back";
  // OpenGL's rows go up from the bottom; the picture's rows go down from the top.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3))
    return "cannot write " + path;
  return {};
}

engine::Display::DrawTime SdlDisplay::TakeDrawTime() {
  DrawTime drawn = std::exchange(drawn_, {});
  FrameHandover<Frame>::DrawTime rendered = handover_->TakeDrawTime();
  drawn.rendered = rendered.spent;
  drawn.renderedFrames = rendered.frames;
  drawn.submitCpu = rendered.drawCpu;
  drawn.swapCpu = rendered.showCpu;
  return drawn;
}

}  // namespace kl::render
