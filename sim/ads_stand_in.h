#pragma once
// The ad network and its consent module on a desktop. Loads answer after their format's delay on
// the run's clock, filled or not as set; a shown full-screen ad stays on screen as an overlay
// (the game loses input focus) until its close control is used, or, in a headless run, until
// its watch time has passed; a rewarded format reports its reward only when it was watched to
// the end. While it is on screen it covers the whole game, which is held behind it (its input and
// clock stand still; the run's wiring does this through `front`), and it runs on the wall clock.
// Banners are boxes at their screen position that renderers draw. Every answer and event is
// delivered on the main thread by Tick, never inside the call that asked for it.
//
// A unit id names its format after its last '/' ("desktop/level-interstitial"); an id without a
// known name is taken for its format's plain kind ("interstitial", "banner", ...).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/ui_rect.h"
#include "sim/settings.h"

namespace kl::sim {

class AdsStandIn : public Ads::Network, public Ads::Consent {
 public:
  // A banner as it stands on the screen.
  struct Banner {
    std::string kind;  ///< its format's name ("rect-banner")
    Ads::BannerSize size;
    Ads::AdPosition position;
    bool loaded = false;
    bool visible = false;  ///< shown and loaded
    bool destroyed = false;
  };

  // `closeByItself`: a full-screen ad closes once watched (headless runs); `front` is told true
  // when a full-screen ad comes in front of the game (in the call that shows it) and false when
  // it has closed.
  AdsStandIn(const AdsSettings& settings, bool closeByItself, std::function<void(bool)> front);
  ~AdsStandIn() override;
  AdsStandIn(const AdsStandIn&) = delete;
  AdsStandIn& operator=(const AdsStandIn&) = delete;

  // Network
  void SetiOSAppPauseOnBackground(bool on) override;
  void SetRaiseAdEventsOnMainThread(bool on) override;
  void Initialize(std::function<void()> done) override;
  std::shared_ptr<Ads::BannerView> CreateBanner(const std::string& unitId, Ads::BannerSize size,
                                                Ads::AdPosition position) override;
  void Load(Ads::Format format, const std::string& unitId, const Ads::AdRequest& request,
            Ads::LoadCallback done) override;
  bool FullScreenAdOnScreen() const override;
  // Consent
  void Update(const Ads::ConsentRequestParameters& parameters,
              std::function<void(std::optional<Ads::AdError>)> done) override;
  bool IsConsentFormAvailable() const override;
  Ads::ConsentStatus Status() const override;
  void LoadForm(std::function<void(std::shared_ptr<Ads::ConsentForm>, std::optional<Ads::AdError>)>
                    done) override;

  // Main thread, once a frame, held or not: the wall clock is `now`; delivers what is due and
  // closes a watched ad when it closes by itself.
  void Tick(double now);

  // Draws the visible banners as labelled boxes (immediate-mode labels of this frame). Main
  // thread, once a game frame.
  void DrawBanners() const;
  // Draws the full-screen ad on screen, if any, as an opaque overlay over the whole screen with
  // its close control and the watch time left. Main thread, once a held frame (the frame that
  // shows an ad still draws the game; the ad covers it from the next frame on).
  void DrawFullScreenAd() const;
  // The close control of the ad on screen, in screen pixels from the top left.
  static Rect CloseControl();
  // A held frame's input for the ad on screen: a click on its close control (pressed and
  // released on it, mouse or touch) or Escape closes it; a click on the rest of it is a click on
  // the ad (its clicked event).
  void TakeInput();

  // Whether the format's loads from now on fill (`ads fill`). False for an unknown name.
  bool SetFill(const std::string& kind, bool fill);
  // The player uses the close control of the ad on screen (`ads close`); false with no ad on
  // screen.
  bool Close();
  // The format on screen, if any.
  std::optional<std::string> OnScreen() const;
  // Formats shown so far, in order (full-screen formats as they opened).
  const std::vector<std::string>& Shown() const;
  // The banners created so far (destroyed ones included); the visible one of a kind, if any.
  std::vector<Banner> Banners() const;
  bool BannerVisible(const std::string& kind) const;
  // Consent forms shown so far.
  int FormsShown() const;
  // Loads started so far of a format.
  int LoadsStarted(const std::string& kind) const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace kl::sim
