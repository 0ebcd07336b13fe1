#include "sim/services.h"

#include "engine/core/app_state.h"
#include "engine/core/world.h"
#include "platform/app.h"

namespace kl::sim {

namespace {
Services* g_current = nullptr;
}

Services::State::State(World& world, const Settings& settings, bool settle)
    : worker(std::make_unique<Worker>(settle, [&world] { return world.time().realTime; })),
      check(*worker, settings.cloud),
      remote(*worker, settings),
      messaging(*worker, settings.cloud.token),
      android(settings.android),
      // Headless, a full-screen ad closes by itself once watched, so unattended runs go on. As
      // on a phone, the game loses input focus to a full-screen ad and is held behind it (its
      // input and clock stand still) until it closes.
      ads(settings.ads, settle, [&world](bool covered) {
        engine::AppState::Get().focused = !covered;
        if (covered) world.BroadcastFocus(false);
        world.SetHeld(covered);
        if (!covered) world.BroadcastFocus(true);
      }) {}

// Releases the worker's due jobs at the end of each frame; outlives the stand-ins harmlessly.
// While a full-screen ad holds the game, only the ad network goes on: the worker's answers wait
// for the game's main loop as they would on a phone.
class Services::FrameHook : public System {
 public:
  FrameHook(World& world, std::weak_ptr<State> state) : world_(world), state_(std::move(state)) {}
  void HeldFrame(double) override {
    std::shared_ptr<State> s = state_.lock();
    if (!s) return;
    s->ads.TakeInput();
    s->ads.Tick(world_.time().wallTime);
    s->ads.DrawFullScreenAd();
  }
  void Animate(float) override {
    // Before the frame's labels are drawn.
    if (std::shared_ptr<State> s = state_.lock()) s->ads.DrawBanners();
  }
  void EndOfFrame() override {
    std::shared_ptr<State> s = state_.lock();
    if (!s) return;
    const double now = world_.time().realTime;
    s->remote.Tick(now);
    s->messaging.Poll();
    s->ads.Tick(world_.time().wallTime);
    s->worker->Release(now);
  }

 private:
  World& world_;
  std::weak_ptr<State> state_;
};

Services::Services(World& world, Settings settings, bool settle)
    : state_(std::make_shared<State>(world, settings, settle)) {
  world.AddSystem(std::make_unique<FrameHook>(world, state_));
  Cloud::Installed() = {&state_->check, &state_->remote, &state_->messaging};
  Android::Installed() = &state_->android;
  Ads::Installed() = {&state_->ads, &state_->ads};
  Application::SetOperatingSystem(OperatingSystemFor(settings.android.sdk));
  g_current = this;
}

Services::~Services() {
  if (g_current == this) g_current = nullptr;
  Cloud::Installed() = {};
  Android::Installed() = nullptr;
  Ads::Installed() = {};
  Application::SetOperatingSystem("");
  state_.reset();
}

Services* Services::Current() {
  return g_current;
}

bool Services::SetAndroid(const std::string& name, const std::string& value, std::string& error) {
  if (!state_->android.Set(name, value, error)) return false;
  if (name == "sdk")
    Application::SetOperatingSystem(OperatingSystemFor(state_->android.Settings().sdk));
  return true;
}

}  // namespace kl::sim
