/*
 * Plays the ad network and the consent module from settings and a clock, with its state in one
 * shared Core. Requests such as Load or Update put a closure with a due time into Core's queue,
 * and Tick runs it once that time has come, so answers arrive only while Tick keeps being called.
 * Ads and forms point back at Core weakly, because the queue and the ad slot hold them strongly. A
 * full-screen ad goes from Load through Show into the single onScreen slot and leaves it through
 * CloseOnScreen, which settles the reward and reports the closing.
 */
#include "sim/ads_stand_in.h"

#include <algorithm>
#include <map>

#include <cmath>
#include <cstdio>

#include "engine/input/input_device.h"
#include "engine/input/pointer_input.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/ui_gui.h"

namespace kl::sim {

namespace {

const char* PlainKind(Ads::Format format) {
  switch (format) {
    case Ads::Format::Interstitial:
      return "interstitial";
    case Ads::Format::Rewarded:
      return "rewarded";
    case Ads::Format::RewardedInterstitial:
      return "rewarded-interstitial";
    case Ads::Format::AppOpen:
      return "app-open";
  }
  return "interstitial";
}

const char* PlainKind(Ads::BannerSize size) {
  switch (size) {
    case Ads::BannerSize::Banner:
      return "banner";
    case Ads::BannerSize::MediumRectangle:
      return "rect-banner";
    case Ads::BannerSize::AdaptiveAnchored:
      return "adaptive-banner";
  }
  return "banner";
}

// The format named after the id's last '/', or `plain`.
std::string KindOf(const std::string& unitId, const char* plain) {
  // With no '/' in the id, rfind gives npos and npos + 1 wraps to 0, so the whole id is compared
  // with the known names.
  const std::string tail = unitId.substr(unitId.rfind('/') + 1);
  const auto& names = AdFormatNames();
  return std::find(names.begin(), names.end(), tail) != names.end() ? tail : plain;
}

bool Rewarding(const std::string& kind) {
  return kind == "rewarded" || kind == "rewarded-interstitial";
}

}  // namespace

// Shared with the banner views, ads and forms handed out; they lock a weak pointer to it and do
// nothing once it is gone.
struct AdsStandIn::Core {
  struct Due {
    double at;
    std::function<void()> run;
  };
  // Holds its own copies of the watch time and callbacks, so the closing does not depend on the
  // caller still keeping the ad object.
  struct OnScreen {
    std::string kind;
    double since;
    double watch;
    std::function<void(const Ads::Reward&)> onReward;
    std::function<void()> closed;
    std::function<void()> clicked;
  };

  AdsSettings settings;
  bool closeByItself;
  std::function<void(bool)> front;
  // The time of the latest Tick, not a live clock: delays and watch times are measured from it,
  // and it stays 0 until the first Tick.
  double now = 0;
  std::vector<Due> due;  // in the order queued; run once their moment has come
  std::optional<OnScreen> onScreen;
  std::vector<std::string> shown;
  std::vector<std::shared_ptr<Banner>> banners;
  // Counts by format name, raised before the fill setting is looked at, so loads that bring no ad
  // count too.
  std::map<std::string, int> loads;
  // The pointer pressed on the ad on screen, and whether on its close control.
  struct Press {
    int pointer;
    bool onClose;
  };
  // Only one pointer is followed at a time; it is cleared when the ad closes, so a press cannot
  // carry over to the next ad.
  std::optional<Press> pressed;
  int formsShown = 0;
  bool consentUpdated = false;

  void After(double delay, std::function<void()> run) {
    due.push_back({now + delay, std::move(run)});
  }
  // No delay still means the queue: the closure runs in the next Tick, or later in the current one
  // when queued from a delivery.
  void Soon(std::function<void()> run) { After(0, std::move(run)); }

  void CloseOnScreen() {
    // The slot is emptied before the callbacks run, so they find no ad on screen and can show
    // another without being turned away. The local copy keeps the callbacks alive meanwhile.
    OnScreen ad = std::move(*onScreen);
    onScreen.reset();
    pressed.reset();
    // The reward comes before the closed event. With a watch time of 5, an ad shown at 10 pays
    // nothing when closed at 14 and pays at 15; for formats that do not reward, onReward is empty.
    if (ad.onReward && now - ad.since >= ad.watch) ad.onReward({"coins", 1});
    if (ad.closed) ad.closed();
    if (front) front(false);
  }
};

namespace {

class SimBanner : public Ads::BannerView {
 public:
  SimBanner(std::weak_ptr<AdsStandIn::Core> core, std::shared_ptr<AdsStandIn::Banner> state)
      : core_(std::move(core)), state_(std::move(state)) {}
  void LoadAd(const Ads::AdRequest&) override {
    auto core = core_.lock();
    if (!core || state_->destroyed) return;
    // Fill is read when the load starts, so a later SetFill changes only later loads. Without fill
    // the banner simply stays unloaded, as nothing is queued to report it.
    ++core->loads[state_->kind];
    const AdFormatSettings& f = core->settings.formats[state_->kind];
    if (!f.fill) return;
    // The closure captures the shared state and flag rather than the view, so the view may be
    // released before the load is due. The flag is a shared pointer, so a Hide made while loading
    // is seen at delivery.
    core->After(f.loadDelay, [state = state_, shownBefore = showing_] {
      state->loaded = true;
      state->visible = *shownBefore && !state->destroyed;
    });
  }
  void Show() override {
    *showing_ = true;
    state_->visible = state_->loaded && !state_->destroyed;
  }
  void Hide() override {
    *showing_ = false;
    state_->visible = false;
  }
  void Destroy() override {
    state_->destroyed = true;
    state_->visible = false;
  }

 private:
  std::weak_ptr<AdsStandIn::Core> core_;
  std::shared_ptr<AdsStandIn::Banner> state_;
  std::shared_ptr<bool> showing_ = std::make_shared<bool>(true);  // a new view shows when loaded
};

// The queued closures and the onScreen slot keep the ad alive through shared_from_this, so it has
// to be owned by a shared_ptr, as Load creates it.
class SimFullScreenAd : public Ads::FullScreenAd,
                        public std::enable_shared_from_this<SimFullScreenAd> {
 public:
  SimFullScreenAd(std::weak_ptr<AdsStandIn::Core> core, std::string kind, std::string unitId)
      : core_(std::move(core)), kind_(std::move(kind)), unitId_(std::move(unitId)) {}

  bool CanShowAd() const override { return !used_ && !destroyed_; }
  void Show(std::function<void(const Ads::Reward&)> onReward) override {
    auto core = core_.lock();
    if (!core) return;
    auto self = shared_from_this();
    const AdFormatSettings& f = core->settings.formats[kind_];
    if (!CanShowAd() || f.showFails || core->onScreen) {
      // The most lasting reason wins: a used or destroyed ad is reported as such even while
      // another ad is on screen.
      const std::string why = !CanShowAd()     ? "The ad has already been shown or destroyed."
                              : core->onScreen ? "Another full-screen ad is on screen."
                                               : "The ad failed to show.";
      core->Soon([self, why] {
        if (self->events_.failedToOpen) self->events_.failedToOpen({why});
      });
      return;
    }
    // Set only once the show goes ahead, so an ad refused because another was on screen can be
    // shown later.
    used_ = true;
    core->shown.push_back(kind_);
    core->onScreen = AdsStandIn::Core::OnScreen{kind_,
                                                core->now,
                                                f.watch,
                                                Rewarding(kind_) ? std::move(onReward) : nullptr,
                                                [self] {
                                                  if (self->events_.closed) self->events_.closed();
                                                },
                                                [self] {
                                                  if (self->events_.clicked)
                                                    self->events_.clicked();
                                                }};
    // The game is told in this very call that it is covered, while the opened, impression and paid
    // events wait for Tick.
    if (core->front) core->front(true);
    core->Soon([self] {
      // The handlers are looked up at delivery, so ones set after Show but before the next Tick
      // are still used.
      const Ads::FullScreenEvents& e = self->events_;
      if (e.opened) e.opened();
      if (e.impression) e.impression();
      if (e.paid) e.paid({1500, "USD"});
    });
  }
  // Only prevents a later Show; an ad already on screen stays there until it is closed.
  void Destroy() override { destroyed_ = true; }
  std::string ResponseInfo() const override {
    return "{ \"adapter\": \"desktop stand-in\", \"unit\": \"" + unitId_ + "\" }";
  }
  void SetEvents(Ads::FullScreenEvents events) override { events_ = std::move(events); }

 private:
  // Weak because Core's queue and slot can hold this ad; a strong pointer back would form a cycle
  // that never frees either.
  std::weak_ptr<AdsStandIn::Core> core_;
  std::string kind_;
  std::string unitId_;
  Ads::FullScreenEvents events_;
  bool used_ = false;
  bool destroyed_ = false;
};

class SimConsentForm : public Ads::ConsentForm {
 public:
  explicit SimConsentForm(std::weak_ptr<AdsStandIn::Core> core) : core_(std::move(core)) {}
  void Show(std::function<void(std::optional<Ads::AdError>)> done) override {
    auto core = core_.lock();
    if (!core) return;
    ++core->formsShown;
    // The player answers at once: consent is given.
    core->settings.consent.status = Ads::ConsentStatus::Obtained;
    // The status has already changed by now; only the callback waits for Tick.
    core->Soon([done = std::move(done)] { done(std::nullopt); });
  }

 private:
  std::weak_ptr<AdsStandIn::Core> core_;
};

}  // namespace

AdsStandIn::AdsStandIn(const AdsSettings& settings, bool closeByItself,
                       std::function<void(bool)> front)
    : core_(std::make_shared<Core>()) {
  core_->settings = settings;
  core_->closeByItself = closeByItself;
  core_->front = std::move(front);
}

AdsStandIn::~AdsStandIn() = default;

// Neither switch has an effect here: events come from the thread that calls Tick whatever is set.
void AdsStandIn::SetiOSAppPauseOnBackground(bool) {}
void AdsStandIn::SetRaiseAdEventsOnMainThread(bool) {}

void AdsStandIn::Initialize(std::function<void()> done) {
  core_->After(core_->settings.initDelay, std::move(done));
}

std::shared_ptr<Ads::BannerView> AdsStandIn::CreateBanner(const std::string& unitId,
                                                          Ads::BannerSize size,
                                                          Ads::AdPosition position) {
  auto state = std::make_shared<Banner>(Banner{KindOf(unitId, PlainKind(size)), size, position});
  // The view and this list share one state, so DrawBanners sees what the view changes. Entries are
  // not removed, and Destroy only marks them.
  core_->banners.push_back(state);
  return std::make_shared<SimBanner>(core_, state);
}

bool AdsStandIn::FullScreenAdOnScreen() const {
  return core_->onScreen.has_value();
}

void AdsStandIn::Load(Ads::Format format, const std::string& unitId, const Ads::AdRequest&,
                      Ads::LoadCallback done) {
  const std::string kind = KindOf(unitId, PlainKind(format));
  ++core_->loads[kind];
  const AdFormatSettings& f = core_->settings.formats[kind];
  if (!f.fill) {
    core_->After(f.loadDelay,
                 [done = std::move(done)] { done(nullptr, Ads::AdError{"No fill."}); });
    return;
  }
  // The ad exists from the start of the load, but the caller gets it only when the queue entry
  // runs; until then the entry owns it.
  auto ad = std::make_shared<SimFullScreenAd>(core_, kind, unitId);
  core_->After(f.loadDelay, [done = std::move(done), ad] { done(ad, std::nullopt); });
}

void AdsStandIn::Update(const Ads::ConsentRequestParameters&,
                        std::function<void(std::optional<Ads::AdError>)> done) {
  // The answer waits in the core's own list, so it holds the core weakly: a run that ends before
  // the answer is due would otherwise keep both alive.
  std::weak_ptr<Core> weak = core_;
  core_->After(core_->settings.initDelay, [weak, done = std::move(done)] {
    auto core = weak.lock();
    if (!core) return;
    // A failed refresh leaves consentUpdated as it was, so Status stays Unknown unless an earlier
    // refresh succeeded.
    if (core->settings.consent.refreshFails) {
      done(Ads::AdError{"The consent information could not be refreshed."});
      return;
    }
    core->consentUpdated = true;
    ConsentSettings& c = core->settings.consent;
    // Consent already obtained is kept; any other status turns into Required when consent is
    // required, and is left alone when it is not.
    if (c.required && c.status != Ads::ConsentStatus::Obtained)
      c.status = Ads::ConsentStatus::Required;
    done(std::nullopt);
  });
}

bool AdsStandIn::IsConsentFormAvailable() const {
  return core_->consentUpdated && core_->settings.consent.form;
}

Ads::ConsentStatus AdsStandIn::Status() const {
  return core_->consentUpdated ? core_->settings.consent.status : Ads::ConsentStatus::Unknown;
}

void AdsStandIn::LoadForm(
    std::function<void(std::shared_ptr<Ads::ConsentForm>, std::optional<Ads::AdError>)> done) {
  if (!core_->settings.consent.form) {
    core_->Soon([done = std::move(done)] { done(nullptr, Ads::AdError{"No form available."}); });
    return;
  }
  auto form = std::make_shared<SimConsentForm>(core_);
  core_->Soon([done = std::move(done), form] { done(form, std::nullopt); });
}

void AdsStandIn::Tick(double now) {
  Core& c = *core_;
  // Set before the deliveries, so what they queue is timed from this tick: a delay of 0 is due at
  // once, a positive one waits for a later tick.
  c.now = now;
  // What a delivery queues for now runs in the same tick, after what was due before it.
  for (size_t i = 0; i < c.due.size();) {
    if (c.due[i].at > now) {
      ++i;
      continue;
    }
    // The closure is moved out and its entry erased before it runs, because it may queue more and
    // reallocate the vector. The scan then restarts at 0. Among due entries the queue order
    // decides, not the due time: one queued first for 2.0 runs before one queued second for 1.0
    // when the tick is at 3.0.
    std::function<void()> run = std::move(c.due[i].run);
    c.due.erase(c.due.begin() + static_cast<std::ptrdiff_t>(i));
    run();
    i = 0;
  }
  // Checked after the deliveries, so an ad's queued opened event comes before its automatic
  // closing.
  if (c.closeByItself && c.onScreen && now - c.onScreen->since >= c.onScreen->watch)
    c.CloseOnScreen();
}

namespace {

// The box of a banner of this size at this position, in screen pixels from the top left.
Rect BannerBox(Ads::BannerSize size, Ads::AdPosition position) {
  const float sw = static_cast<float>(Application::ScreenWidth());
  const float sh = static_cast<float>(Application::ScreenHeight());
  const float w = size == Ads::BannerSize::MediumRectangle    ? 300
                  : size == Ads::BannerSize::AdaptiveAnchored ? sw
                                                              : 320;
  const float h = size == Ads::BannerSize::MediumRectangle ? 250 : 50;
  using P = Ads::AdPosition;
  const bool top = position == P::Top || position == P::TopLeft || position == P::TopRight;
  const bool left = position == P::TopLeft || position == P::BottomLeft;
  const bool right = position == P::TopRight || position == P::BottomRight;
  // On a 1080 by 1920 screen a 320 by 50 box at BottomRight lands at x = 760, y = 1870, and at
  // Center at x = 380, y = 935. A full-width banner gets x = 0 whatever its side.
  const float x = left ? 0 : right ? sw - w : (sw - w) / 2;
  const float y = position == P::Center ? (sh - h) / 2 : top ? 0 : sh - h;
  return {x, y, w, h};
}

// What the stand-in writes on the screen.
namespace texts {
const char* const kBanner = "ad: ";
const char* const kTitle = "Advertisement";
const char* const kClose = "Close  X";
const char* const kRewardIn = "Reward in %d s: closing now pays nothing";
const char* const kRewardEarned = "Reward earned: close the ad";
const char* const kEndsIn = "Ad ends in %d s";
const char* const kWatched = "Ad watched: close it";
}  // namespace texts

// `format` with the whole seconds left, rounded up.
std::string WithSeconds(const char* format, double left) {
  char text[96];
  // 4.2 seconds left reads as 5. The tiny subtraction keeps a rounding error just above 3 from
  // showing as 4.
  std::snprintf(text, sizeof text, format, static_cast<int>(std::ceil(left - 1e-9)));
  return text;
}

GUIStyle Style(int fontSize, Color color, TextAnchor alignment, Color background) {
  GUIStyle style;
  style.fontSize = fontSize;
  style.color = color;
  style.alignment = alignment;
  style.background = background;
  return style;
}

}  // namespace

Rect AdsStandIn::CloseControl() {
  const float sw = static_cast<float>(Application::ScreenWidth());
  // Drawing and hit testing both take the rectangle from here, so they cannot drift apart. On a
  // 1080 wide screen it spans x 900 to 1060 and y 20 to 72.
  return {sw - 180, 20, 160, 52};
}

void AdsStandIn::DrawBanners() const {
  const GUIStyle banner =
      Style(14, Color(0.1f, 0.1f, 0.1f), TextAnchor::MiddleCenter, Color(1.0f, 0.85f, 0.2f));
  for (const auto& b : core_->banners) {
    if (b->visible) GUI::Label(BannerBox(b->size, b->position), texts::kBanner + b->kind, banner);
  }
}

void AdsStandIn::DrawFullScreenAd() const {
  if (!core_->onScreen) return;
  const Color clear(0, 0, 0, 0);
  const Core::OnScreen& ad = *core_->onScreen;
  const float sw = static_cast<float>(Application::ScreenWidth());
  const float sh = static_cast<float>(Application::ScreenHeight());
  const Color paper(0.97f, 0.96f, 0.92f), ink(0.1f, 0.1f, 0.12f);
  // Opaque, over the whole game: nothing of it shows through.
  GUI::Label({0, 0, sw, sh}, "", Style(14, ink, TextAnchor::MiddleCenter, paper));
  GUI::Label({0, sh / 2 - 60, sw, 60}, texts::kTitle,
             Style(44, ink, TextAnchor::MiddleCenter, clear));
  GUI::Label({0, sh / 2, sw, 40}, ad.kind,
             Style(24, Color(0.75f, 0.45f, 0.05f), TextAnchor::MiddleCenter, clear));
  // The same comparison as the reward test in CloseOnScreen, turned round, so the text promises a
  // reward exactly when closing would pay it.
  const double left = ad.watch - (core_->now - ad.since);
  const bool rewarding = Rewarding(ad.kind);
  const std::string time = left > 0
                               ? WithSeconds(rewarding ? texts::kRewardIn : texts::kEndsIn, left)
                           : rewarding ? texts::kRewardEarned
                                       : texts::kWatched;
  const Rect close = CloseControl();
  GUI::Label({20, close.y, close.x - 40, close.height}, time,
             Style(22, ink, TextAnchor::MiddleLeft, clear));
  GUI::Label(close, texts::kClose,
             Style(22, paper, TextAnchor::MiddleCenter, Color(0.15f, 0.15f, 0.18f)));
}

void AdsStandIn::TakeInput() {
  Core& c = *core_;
  if (!c.onScreen) return;
  if (engine::InputDevice::Get().PressedWhileHeld(KeyCode::Escape)) {
    Close();
    return;
  }
  const Rect close = CloseControl();
  const float sh = static_cast<float>(Application::ScreenHeight());
  for (const engine::PointerEvent& e : engine::PointerInput::HeldEvents()) {
    // Pointer positions count up from the bottom, the control's rectangle down from the top.
    const bool onClose = close.Contains(Vector2(e.position.x, sh - e.position.y));
    // Further pointers are ignored until the first one is released. A release whose press was
    // never recorded, such as a touch begun before the ad appeared, does nothing.
    if (e.action == engine::PointerAction::Down && !c.pressed) c.pressed = {e.pointerId, onClose};
    if (e.action != engine::PointerAction::Up || !c.pressed || c.pressed->pointer != e.pointerId)
      continue;
    const bool pressedOnClose = c.pressed->onClose;
    c.pressed.reset();
    if (pressedOnClose && onClose) {
      Close();
      // Closing empties the slot read below and its callbacks may show another ad, so the
      // remaining events of this frame must not be applied.
      return;
    }
    // Press and release must both be off the control; sliding on or off it counts as neither a
    // click nor a close. The callback is copied into the queue, so it is delivered even if the ad
    // closes first.
    if (!pressedOnClose && !onClose) c.Soon(c.onScreen->clicked);
  }
}

bool AdsStandIn::SetFill(const std::string& kind, bool fill) {
  // find rather than operator[], so an unknown name is refused instead of being added to the
  // settings.
  auto it = core_->settings.formats.find(kind);
  if (it == core_->settings.formats.end()) return false;
  it->second.fill = fill;
  return true;
}

bool AdsStandIn::Close() {
  if (!core_->onScreen) return false;
  // The reward and closed callbacks run inside this call rather than through the queue.
  core_->CloseOnScreen();
  return true;
}

std::optional<std::string> AdsStandIn::OnScreen() const {
  if (!core_->onScreen) return std::nullopt;
  return core_->onScreen->kind;
}

const std::vector<std::string>& AdsStandIn::Shown() const {
  return core_->shown;
}

std::vector<AdsStandIn::Banner> AdsStandIn::Banners() const {
  std::vector<Banner> out;
  for (const auto& b : core_->banners)
    out.push_back(*b);
  return out;
}

bool AdsStandIn::BannerVisible(const std::string& kind) const {
  return std::any_of(core_->banners.begin(), core_->banners.end(),
                     [&](const auto& b) { return b->kind == kind && b->visible; });
}

int AdsStandIn::FormsShown() const {
  return core_->formsShown;
}

int AdsStandIn::LoadsStarted(const std::string& kind) const {
  // find keeps this const and gives 0 for a format that was never loaded.
  auto it = core_->loads.find(kind);
  return it == core_->loads.end() ? 0 : it->second;
}

}  // namespace kl::sim
