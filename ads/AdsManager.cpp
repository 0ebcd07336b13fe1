#include "ads/AdsManager.h"

#include <string>

#include "platform/log.h"
#include "platform/scene.h"

KL_REGISTER(AdsManager);

AdsManager* AdsManager::Instance() {
  if (AdsManager* existing = instance->Get()) return existing;
  kl::GameObject* holder = kl::GameObject::Create("AdsManager");
  kl::DontDestroyOnLoad(holder);
  return holder->AddComponent<AdsManager>();
}

void AdsManager::Awake() {
  if (!*instance) instance = this;
}

void AdsManager::Record(const std::string& request) {
  requests.push_back(request);
  kl::Log::Info("AdsManager: " + request + " requested");
}

void AdsManager::ShowInterstitial() {
  Record("ShowInterstitial");
}
void AdsManager::ShowLevelInterstitial() {
  Record("ShowLevelInterstitial");
}
void AdsManager::ShowBannerTop() {
  Record("ShowBannerTop");
}
void AdsManager::HideAdmobBannerTop() {
  Record("HideAdmobBannerTop");
}
void AdsManager::HideAdaptiveBannerTop() {
  Record("HideAdaptiveBannerTop");
}
void AdsManager::ShowBannerRectangle() {
  Record("ShowBannerRectangle");
}
void AdsManager::HideAdmobBannerRectangle() {
  Record("HideAdmobBannerRectangle");
}
void AdsManager::HideAllBannerAds() {
  Record("HideAllBannerAds");
}
void AdsManager::ShowRewardBasedVideo(int myrewardType) {
  Record("ShowRewardBasedVideo " + std::to_string(myrewardType));
}
