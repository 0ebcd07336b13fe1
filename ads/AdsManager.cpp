#include "ads/AdsManager.h"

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

void AdsManager::Record(const char* request) {
  requests.emplace_back(request);
  kl::Log::Info(std::string("AdsManager: ") + request + " requested");
}

void AdsManager::ShowInterstitial() {
  Record("ShowInterstitial");
}
void AdsManager::HideAdmobBannerTop() {
  Record("HideAdmobBannerTop");
}
void AdsManager::ShowBannerRectangle() {
  Record("ShowBannerRectangle");
}
