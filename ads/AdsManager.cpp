/*
 * Loads banner and full-screen ads through the installed ad network and shows them when their
 * gates allow it. InitializeAds has to run first: it sets isInitialized, which the banner and
 * interstitial calls check, and makes the first request for each format. The full-screen formats
 * share LoadFullScreen, which fills one member slot, subscribes the events and, for formats with a
 * reload, requests the next ad after a close or a failed opening. ShowRewardBasedVideo leaves its
 * index in rewardType, and the network's reward callback pays it through GiveRewardsMine. The
 * events also drive Showappopenad, which the Showappopen routine reads before it shows an app-open
 * ad.
 */
#include "ads/AdsManager.h"

#include <cstdio>
#include <string>
#include <utility>

#include "ads/AppopenManager.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/scene.h"

KL_REGISTER(AdsManager);

namespace {

using kl::Ads::AdRequest;
using kl::Ads::FullScreenAd;

// The targeting keyword of every full-screen request.
const char* const kKeyword = "fighting-game";

// Looked up on each call and not cached; callers take null as "no ad network" and request nothing.
kl::Ads::Network* Network() {
  return kl::Ads::Installed().network;
}

// False both for an empty slot, as during a load or after a failed one, and for a held ad that
// reports it cannot be shown.
bool Ready(const std::shared_ptr<FullScreenAd>& ad) {
  return ad && ad->CanShowAd();
}

// The log texts of one full-screen format's loads and events.
struct FormatTexts {
  // kInterstitial and kLevelInterstitial share one format here; the unit id and slot passed to
  // LoadFullScreen keep them apart.
  kl::Ads::Format format;
  // Picks the log level of a failed load: true logs an error, false an info line.
  bool loadFailureIsError;
  const char* loadFailed;
  const char* loaded;
  // True appends the ad's ResponseInfo to `loaded`.
  bool loadedWithResponse;
  // A plain function pointer, so the lambdas in the tables below cannot capture anything.
  std::string (*paid)(const kl::Ads::AdValue&);
  const char* impression;
  const char* clicked;
  const char* opened;
  const char* closed;
  const char* failed;
};

// The micros go into the text unconverted: 2500 is logged as "2500", not as 0.0025.
std::string Amount(const kl::Ads::AdValue& v) {
  return std::to_string(v.valueMicros);
}

// The ad callbacks hold this table by reference long after LoadFullScreen has returned, so it and
// the three tables below must keep static lifetime. The initialisers are positional and must
// follow the field order of FormatTexts.
const FormatTexts kInterstitial{kl::Ads::Format::Interstitial,
                                false,
                                "Interstitial ad failed to load",
                                "Interstitial ad loaded !!",
                                true,
                                [](const kl::Ads::AdValue& v) {
                                  return "Interstitial ad paid " + Amount(v) + " " +
                                         v.currencyCode + ".";
                                },
                                "Interstitial ad recorded an impression.",
                                "Interstitial ad was clicked.",
                                "Interstitial ad full screen content opened.",
                                "Interstitial ad full screen content closed.",
                                "Interstitial ad failed to open full screen content with error : "};

const FormatTexts kLevelInterstitial{kl::Ads::Format::Interstitial,
                                     true,
                                     "Level Interstitial ad failed to load: ",
                                     "Level Interstitial ad loaded!",
                                     false,
                                     [](const kl::Ads::AdValue& v) {
                                       return "Level Interstitial ad paid: " + Amount(v) + " " +
                                              v.currencyCode;
                                     },
                                     "Level Interstitial ad recorded an impression.",
                                     "Level Interstitial ad was clicked.",
                                     "Level Interstitial ad full screen opened.",
                                     "Level Interstitial ad full screen closed.",
                                     "Level Interstitial ad failed: "};

const FormatTexts kRewardedInterstitial{
    kl::Ads::Format::RewardedInterstitial,
    true,
    "rewarded interstitial ad failed to load an ad with error : ",
    "Rewarded interstitial ad loaded with response : ",
    true,
    [](const kl::Ads::AdValue& v) {
      return "Rewarded interstitial ad paid " + Amount(v) + " " + v.currencyCode + ".";
    },
    "Rewarded interstitial ad recorded an impression.",
    "Rewarded interstitial ad was clicked.",
    "Rewarded interstitial ad full screen content opened.",
    "Rewarded interstitial ad full screen content closed.",
    "Rewarded interstitial ad failed to open full screen content with error : "};

const FormatTexts kRewarded{kl::Ads::Format::Rewarded,
                            false,
                            "Rewarded failed to load",
                            "Rewarded ad loaded !!",
                            false,
                            [](const kl::Ads::AdValue& v) {
                              return "Rewarded ad paid " + Amount(v) + " " + v.currencyCode + ".";
                            },
                            "Rewarded ad recorded an impression.",
                            "Rewarded ad was clicked.",
                            "Rewarded ad full screen content opened.",
                            "Rewarded ad full screen content closed.",
                            "Rewarded ad failed to open full screen content with error : "};

// What a format does after it closed or failed to open: its reload, if it has one.
using Reload = void (AdsManager::*)();

// (Re)loads one full-screen format into `slot`: drops the held ad, loads by `unitId` with the
// keyword, and on success stores the ad and subscribes its events.
void LoadFullScreen(AdsManager* manager, std::shared_ptr<FullScreenAd> AdsManager::*slot,
                    const std::string& unitId, const FormatTexts& texts, Reload reload) {
  // A reference to the member itself, so the reset below empties the manager's own slot.
  std::shared_ptr<FullScreenAd>& held = manager->*slot;
  if (held) {
    // Done before the network check, so the slot is empty from here until a load succeeds, and
    // stays empty when there is no network.
    held->Destroy();
    held.reset();
  }
  kl::Ads::Network* network = Network();
  if (!network) return;
  // The answer can come after the manager is gone; the callbacks reach it through this reference
  // and leave it alone when Get gives null.
  kl::Ref<AdsManager> self = manager;
  network->Load(texts.format, unitId, AdRequest{{kKeyword}},
                [self, slot, &texts, reload](std::shared_ptr<FullScreenAd> ad,
                                             std::optional<kl::Ads::AdError> error) {
                  // A failure leaves the slot empty and does not retry; ShowInterstitial and
                  // ShowLevelInterstitial request again when they find theirs not ready.
                  if (!ad || error) {
                    const std::string line =
                        std::string(texts.loadFailed) + (error ? error->message : std::string());
                    texts.loadFailureIsError ? kl::Log::Error(line) : kl::Log::Info(line);
                    return;
                  }
                  kl::Log::Info(texts.loadedWithResponse ? texts.loaded + ad->ResponseInfo()
                                                         : std::string(texts.loaded));
                  AdsManager* m = self.Get();
                  if (!m) return;
                  m->*slot = ad;
                  kl::Ads::FullScreenEvents events;
                  events.paid = [&texts](const kl::Ads::AdValue& v) {
                    kl::Log::Info(texts.paid(v));
                  };
                  events.impression = [&texts] { kl::Log::Info(texts.impression); };
                  events.clicked = [&texts] { kl::Log::Info(texts.clicked); };
                  events.opened = [self, &texts] {
                    kl::Log::Info(texts.opened);
                    // While this flag is false, Showappopen shows nothing, so regaining focus from
                    // this ad does not bring up an app-open ad.
                    if (AdsManager* m = self.Get()) m->Showappopenad = false;
                  };
                  events.closed = [self, &texts, reload] {
                    kl::Log::Info(texts.closed);
                    AdsManager* m = self.Get();
                    if (!m) return;
                    // The reload destroys the ad that just closed and empties its slot before it
                    // asks for the next one.
                    if (reload) (m->*reload)();
                    // The delay covers the focus change that can follow a close. With a close at
                    // 10.0 s and focus at 10.1 s, Showappopen checks at 10.3 s and still finds the
                    // flag false; it turns true at 13.0 s. The method is named by string, so
                    // renaming it means changing this text and its entry in Describe.
                    m->Invoke("Resetappopenbool", 3.0f);
                  };
                  events.failedToOpen = [self, &texts, reload](const kl::Ads::AdError& e) {
                    kl::Log::Error(texts.failed + e.message);
                    AdsManager* m = self.Get();
                    if (m && reload) (m->*reload)();
                  };
                  ad->SetEvents(std::move(events));
                });
}

// The view, `gate`, initialisation and reachability are tested at the moment of the call; a
// refused show is not remembered or retried.
void ShowBanner(const std::shared_ptr<kl::Ads::BannerView>& view, bool gate) {
  if (view && gate && *AdsManager::isInitialized && AdsManager::InternetReachable()) view->Show();
}

// Needs neither the remote switch nor a connection, so a banner shown earlier can still be hidden
// after the network drops.
void HideBanner(const std::shared_ptr<kl::Ads::BannerView>& view) {
  if (view && *AdsManager::isInitialized) view->Hide();
}

// Calls the ad's own Destroy but leaves the member pointer set.
void DestroyIfHeld(const auto& ad) {
  if (ad) ad->Destroy();
}

}  // namespace

bool AdsManager::InternetReachable() {
  return kl::Application::InternetReachability() != kl::Reachability::NotReachable;
}

AdsManager* AdsManager::Instance() {
  // Awake is what records the manager in `instance`; this function only reads it.
  if (AdsManager* existing = instance->Get()) return existing;
  kl::GameObject* holder = kl::GameObject::Create("AdsManager");
  kl::DontDestroyOnLoad(holder);
  return holder->AddComponent<AdsManager>();
}

void AdsManager::Awake() {
  // The first manager to wake takes the place; another one waking while it is held leaves
  // `instance` unchanged.
  if (!*instance) instance = this;
}

// The unit ids, the app-open id and the banner positions must be set before this call: the
// requests below read them at once, and a second call returns at the first line.
void AdsManager::InitializeAds() {
  if (*isInitialized) return;
  // Set before the requests, and even without a network, so it means that start-up has run, not
  // that an ad is loaded.
  isInitialized = true;
  if (kl::Ads::Network* network = Network()) {
    network->SetiOSAppPauseOnBackground(true);
    // The ad callbacks change manager members and start reloads without a lock, so they have to
    // arrive on the main thread.
    network->SetRaiseAdEventsOnMainThread(true);
    network->Initialize([] { kl::Log::Info("Ads Initialised !!"); });
  }
  // The requests do not wait for the Initialize callback, which only logs.
  RequestBanner();
  RequestInterstitial();
  RequestLevelInterstitial();
  RequestRewardedInterstitial();
  RequestRewardBasedVideo();
  AppopenManager::Instance().LoadAd();
}

void AdsManager::RequestBanner() {
  kl::Ads::Network* network = Network();
  if (!network) return;
  using kl::Ads::BannerSize;
  auto create = [network](std::shared_ptr<kl::Ads::BannerView>& view, const std::string& id,
                          BannerSize size, kl::Ads::AdPosition position) {
    // A repeated request keeps the existing view and only loads a new ad into it below.
    if (view) return;
    view = network->CreateBanner(id, size, position);
  };
  create(bannerView, AdmobBannerID, BannerSize::Banner, Banner_Position);
  create(adaptivebannerView, AdmobAdaptiveBannerID, BannerSize::AdaptiveAnchored,
         AdaptiveBanner_Position);
  create(rectBannerView, RectBannerID, BannerSize::MediumRectangle, RectBanner_Position);
  create(RemotebannerView, AdmobRemoteBannerID, BannerSize::Banner, kl::Ads::AdPosition::Top);
  const AdRequest request;
  kl::Log::Info("Loading banner ad.");
  for (auto* view : {&bannerView, &adaptivebannerView, &rectBannerView, &RemotebannerView})
    (*view)->LoadAd(request);
}

// Passes itself as the reload, so an interstitial that closes or fails to open is followed by a
// new load.
void AdsManager::RequestInterstitial() {
  LoadFullScreen(this, &AdsManager::interstitialAd, AdmobIntersID, kInterstitial,
                 &AdsManager::RequestInterstitial);
}

void AdsManager::RequestLevelInterstitial() {
  LoadFullScreen(this, &AdsManager::levelInterstitialAd, AdmobLevelInterstitialID,
                 kLevelInterstitial, &AdsManager::RequestLevelInterstitial);
}

void AdsManager::RequestRewardedInterstitial() {
  kl::Log::Info("Loading the rewarded interstitial ad.");
  // Used once: neither closing nor failing to open loads another.
  LoadFullScreen(this, &AdsManager::_rewardedInterstitialAd, AdmobRewardedIntersID,
                 kRewardedInterstitial, nullptr);
}

void AdsManager::RequestRewardBasedVideo() {
  LoadFullScreen(this, &AdsManager::rewardedAd, myAdmobRewardedID, kRewarded,
                 &AdsManager::RequestRewardBasedVideo);
}

// Gated by the Right switch, while ShowRemoteBanner uses the Left one. The comparison is exact:
// "yes" or "YES" keeps the banner off.
void AdsManager::ShowBannerTop() {
  ShowBanner(bannerView, RemoteSmallRightBannerString == "Yes");
}
void AdsManager::ShowBannerRectangle() {
  ShowBanner(rectBannerView, RemoteRectBannerString == "Yes");
}
// The one banner without a remote switch; initialisation and reachability still apply.
void AdsManager::ShowAdmobAdaptiveBannerTop() {
  ShowBanner(adaptivebannerView, true);
}
void AdsManager::ShowRemoteBanner() {
  ShowBanner(RemotebannerView, RemoteSmallLeftBannerString == "Yes");
}
void AdsManager::HideAdmobBannerTop() {
  HideBanner(bannerView);
}
void AdsManager::HideAdmobBannerRectangle() {
  HideBanner(rectBannerView);
}
void AdsManager::HideAdaptiveBannerTop() {
  HideBanner(adaptivebannerView);
}
void AdsManager::HideRemoteBannerTop() {
  HideBanner(RemotebannerView);
}
void AdsManager::HideAllBannerAds() {
  HideAdmobBannerTop();
  HideAdmobBannerRectangle();
  HideAdaptiveBannerTop();
  HideRemoteBannerTop();
}

void AdsManager::DestroyAdmobBannerTop() {
  DestroyIfHeld(bannerView);
}
void AdsManager::DestroyAdaptiveBanner() {
  DestroyIfHeld(adaptivebannerView);
}
void AdsManager::DestroyAdmobRectangle() {
  DestroyIfHeld(rectBannerView);
}
void AdsManager::DestroyRemoteBanner() {
  DestroyIfHeld(RemotebannerView);
}
void AdsManager::DestroyInterstitial() {
  DestroyIfHeld(interstitialAd);
}
void AdsManager::DestroyLevelInterstitial() {
  DestroyIfHeld(levelInterstitialAd);
}

// A call that finds no ad ready only starts a load; that ad waits for a later call and is not
// shown when it arrives.
void AdsManager::ShowInterstitial() {
  if (!InternetReachable() || RemoteInterstitialString != "Yes" || !*isInitialized) return;
  if (!Ready(interstitialAd)) {
    RequestInterstitial();
    return;
  }
  interstitialAd->Show();
}

// Follows the same steps as ShowInterstitial with its own switch, slot and unit id, so both ads
// can be held ready side by side.
void AdsManager::ShowLevelInterstitial() {
  if (!InternetReachable() || RemoteLevelInterstitialString != "Yes" || !*isInitialized) return;
  if (!Ready(levelInterstitialAd)) {
    RequestLevelInterstitial();
    return;
  }
  levelInterstitialAd->Show();
}

void AdsManager::ShowRewardBasedVideo(int myrewardType) {
  // Stored before anything is shown, because the fallback takes no index and both reward callbacks
  // pay by this member. With myrewardType 4 and no rewarded ad ready, the rewarded interstitial is
  // shown and its callback still pays case 4.
  rewardType = myrewardType;
  if (!*isInitialized) return;
  if (!Ready(rewardedAd)) {
    ShowRewardedInterstitial();
    return;
  }
  kl::Ref<AdsManager> self = this;
  rewardedAd->Show([self](const kl::Ads::Reward&) {
    kl::Log::Info("Give reward to player !!");
    if (AdsManager* m = self.Get()) m->GiveRewardsMine();
  });
}

// Takes no index: a direct call pays for whatever rewardType holds when the reward arrives.
void AdsManager::ShowRewardedInterstitial() {
  if (!InternetReachable() || !*isInitialized) return;
  if (!Ready(_rewardedInterstitialAd)) return;
  kl::Ref<AdsManager> self = this;
  _rewardedInterstitialAd->Show([self](const kl::Ads::Reward& reward) {
    if (AdsManager* m = self.Get()) m->GiveRewardsMine();
    char amount[32];
    // %g drops trailing zeros: 10.0 is logged as "10" and 2.5 as "2.5".
    std::snprintf(amount, sizeof amount, "%g", reward.amount);
    kl::Log::Info("Rewarded interstitial ad rewarded the user. Type: " + reward.type +
                  ", amount: " + amount + ".");
  });
}

// Leaves rewardType alone and does not call GiveRewardsMine; granting the reward is up to the
// callback. The rewarded interstitial is used only when the rewarded ad is not ready.
void AdsManager::ShowRewardVideo(std::function<void(AdsResult)> callback) {
  if (Ready(rewardedAd)) {
    rewardedAd->Show([callback](const kl::Ads::Reward&) {
      kl::Log::Info("Give reward to player !!");
      if (callback) callback(AdsResult::Finished);
    });
  } else if (Ready(_rewardedInterstitialAd)) {
    _rewardedInterstitialAd->Show([callback](const kl::Ads::Reward&) {
      if (callback) callback(AdsResult::Finished);
    });
  }
}

void AdsManager::OnApplicationFocus(bool focused) {
  // Only gaining focus counts; losing it starts nothing.
  if (focused) StartRoutine(Showappopen());
}

void AdsManager::Show_appopen_GameStart() {
  StartRoutine(Showappopen());
}

kl::Routine AdsManager::Showappopen() {
  // The gates are read after this wait, so a full-screen ad that opens within the 0.2 s still
  // holds the app-open ad back.
  co_await kl::Seconds{0.2f};
  if (Showappopenad && *isInitialized && RemoteAppOpenString == "Yes")
    AppopenManager::Instance().ShowAdIfAvailable();
}
