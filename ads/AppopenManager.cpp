#include "ads/AppopenManager.h"

#include "platform/log.h"

AppopenManager& AppopenManager::Instance() {
  if (!*instance) *instance = std::make_unique<AppopenManager>();
  return **instance;
}

void AppopenManager::ShowAdIfAvailable() {
  requests.emplace_back("ShowAdIfAvailable");
  kl::Log::Info("AppopenManager: ShowAdIfAvailable requested");
}
