#pragma once
// The ad network's client and its user-consent module. A mobile port implements these over the
// network's own library; the desktop installs a stand-in. Every callback and event is delivered
// on the main thread (the client is told to do so at start-up), never inside the call that
// asked for it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace kl::Ads {

// Where a banner sits on the screen.
enum class AdPosition : int32_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
KL_ENUM(AdPosition, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center)
enum class BannerSize : int32_t {
  Banner,            ///< 320 x 50
  MediumRectangle,   ///< 300 x 250
  AdaptiveAnchored,  ///< the screen's width, in the current orientation
};
// The full-screen formats.
enum class Format : int32_t { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

struct AdRequest {
  std::vector<std::string> keywords;  ///< targeting keywords; none for a plain request
};
struct AdError {
  std::string message;
};
// What an impression earned.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};
// What a rewarded format reports when the user earned its reward.
struct Reward {
  std::string type;
  double amount = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

// The events of a full-screen ad; a handler left empty is not called.
struct FullScreenEvents {
  std::function<void(const AdValue&)> paid;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const AdError&)> failedToOpen;
};

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  // Shows the ad; a rewarded format calls `onReward` when the user has earned the reward (not
  // at all when the ad is closed early). The other formats ignore it.
  virtual void Show(std::function<void(const Reward&)> onReward = {}) = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
  // Subscribes the handlers, replacing any earlier ones.
  virtual void SetEvents(FullScreenEvents events) = 0;
};

using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class Network {
 public:
  virtual ~Network() = default;
  virtual void SetiOSAppPauseOnBackground(bool on) = 0;
  virtual void SetRaiseAdEventsOnMainThread(bool on) = 0;
  // Starts the client; `done` runs once it is ready.
  virtual void Initialize(std::function<void()> done) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                   AdPosition position) = 0;
  // Loads one full-screen ad; `done` receives the ad or an error (or, on a faulty client,
  // neither).
  virtual void Load(Format format, const std::string& unitId, const AdRequest& request,
                    LoadCallback done) = 0;
  // Whether one of this client's full-screen ads covers the screen now (from its show until its
  // close).
  virtual bool FullScreenAdOnScreen() const = 0;
};

// The consent module.
enum class ConsentStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography : int32_t { Disabled = 0, EEA = 1, NotEEA = 2 };
struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};
struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // Shows the form; `done` receives an error or none once the user has dismissed it.
  virtual void Show(std::function<void(std::optional<AdError>)> done) = 0;
};

class Consent {
 public:
  virtual ~Consent() = default;
  virtual void Update(const ConsentRequestParameters& parameters,
                      std::function<void(std::optional<AdError>)> done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual ConsentStatus Status() const = 0;
  virtual void LoadForm(
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) = 0;
};

// The clients in use (nullptr where none is installed: no ad loads and no consent is asked).
// Installed by the program at start-up, main thread.
struct Clients {
  Network* network = nullptr;
  Consent* consent = nullptr;
};
inline Clients& Installed() {
  static Clients clients;
  return clients;
}

}  // namespace kl::Ads
