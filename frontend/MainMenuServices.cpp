// The menu's settings sliders, its web links and cross-promotion, and its ad requests.
#include <string>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/Links.h"
#include "frontend/MainMenu.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace {

AdsManager& MenuAds() {
  return *AdsManager::Instance();
}

}  // namespace

// Searches the scene by name on each call, so nothing is cached across scene loads. A missing
// object and an object without an audio source both end in the same log line and nullptr.
kl::AudioSource* MainMenu::NamedSource(const char* name, const char* purpose) {
  kl::GameObject* object = kl::GameObject::Find(name);
  kl::AudioSource* source = object ? object->GetComponent<kl::AudioSource>() : nullptr;
  if (!source) {
    kl::Log::Info(std::string("MainMenu: no \"") + name + "\" source for " + purpose);
  }
  return source;
}

// Without a slider the value is 0, which is applied and stored like any other. The preference is
// written even when no source was found, so the choice is kept.
void MainMenu::SetMusicVolume() {
  kl::Log::Info("setting music volume");
  float value = musicSlider ? musicSlider->Value() : 0.0f;
  if (kl::AudioSource* music = NamedSource("Music", "its volume")) music->volume = value;
  kl::Prefs::SetFloat(PrefKeys::MusicVolume, value);
}

void MainMenu::SetSoundVolume() {
  float value = soundSlider ? soundSlider->Value() : 0.0f;
  if (kl::AudioSource* sound = NamedSource("Sound", "its volume")) sound->volume = value;
  kl::Prefs::SetFloat(PrefKeys::SoundVolume, value);
}

// When the network is unreachable the panel stays open, so the player can try again; it closes
// only after the address was handed over.
void MainMenu::OpenLink(const std::string& address, kl::GameObject* panel) {
  if (kl::Application::InternetReachability() == kl::Reachability::NotReachable) {
    kl::Log::Info("Error. Check internet connection!");
    return;
  }
  kl::Application::OpenURL(address);
  if (panel) panel->SetActive(false);
}

// Without a Links object the button does nothing, as in the two methods below.
void MainMenu::Rateus() {
  if (const Links* links = Links::Get()) OpenLink(links->rateUs, RateUspanel.Get());
}

void MainMenu::privacypolicy() {
  if (const Links* links = Links::Get()) OpenLink(links->privacyPolicy, Privacypolicypanel.Get());
}

void MainMenu::moregames() {
  if (const Links* links = Links::Get()) OpenLink(links->moreGames, Moregamespanel.Get());
}

// Indexes outside 0 to 4 are dropped silently, while one inside that range but beyond the
// configured list is logged. With three addresses, 3 gives an error and 5 gives nothing.
void MainMenu::CustomAds(int i) {
  if (i < 0 || i > 4) return;
  const Links* links = Links::Get();
  if (!links) return;
  if (static_cast<size_t>(i) >= links->crossPromotion.size()) {
    kl::Log::Error("MainMenu: no cross-promotion address " + std::to_string(i) + " in Links");
    return;
  }
  // The cross-promotion row has no panel to close, hence the nullptr.
  OpenLink(links->crossPromotion[static_cast<size_t>(i)], nullptr);
}

void MainMenu::ShowInterstitalAd() {
  MenuAds().ShowInterstitial();
}
// Also run by name from pause(), 1.5 s after the pause begins.
void MainMenu::ShowLevelInterstitalAd() {
  MenuAds().ShowLevelInterstitial();
}
void MainMenu::RectangleBannershow() {
  MenuAds().ShowBannerRectangle();
}
void MainMenu::BannerHide() {
  MenuAds().HideAdmobBannerTop();
}
void MainMenu::HideAdsCoins() {
  MenuAds().HideAdmobBannerRectangle();
}
void MainMenu::ShowandHideBanner() {
  MenuAds().HideAdmobBannerRectangle();
}
// Swaps the top banner for the rectangle one, the same exchange showPausePanel makes.
void MainMenu::HideBannerTop() {
  MenuAds().HideAdmobBannerTop();
  MenuAds().ShowBannerRectangle();
}
// The index passes through unchanged from the wrappers in the header, so TwoXCoins asks for 9 and
// FiveXCoins for 12. No coins are granted here.
void MainMenu::RequestReward(int index) {
  MenuAds().ShowRewardBasedVideo(index);
}
