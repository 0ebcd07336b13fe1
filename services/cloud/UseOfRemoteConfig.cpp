/*
 * Adds one to the stored launch count and flushes it at once, so a stored 4 becomes 5.
 */
#include "services/cloud/UseOfRemoteConfig.h"

#include "core/PrefKeys.h"
#include "platform/prefs.h"

KL_REGISTER(UseOfRemoteConfig);

void UseOfRemoteConfig::Start() {
  appLaunchCount = kl::Prefs::GetInt(PrefKeys::appLaunchCount, 0) + 1;
  kl::Prefs::SetInt(PrefKeys::appLaunchCount, appLaunchCount);
  kl::Prefs::Flush();
}
