/*
 * Turns each watchdog operation into a call by method name on the plug-in's initializer object.
 * SetUp runs before every such call, fetches the activity and the initializer the first time and
 * returns the same shared handles afterwards. Watchdog then drops the call if there is no
 * initializer and logs one that fails.
 */
#include "services/pref/PrefListner.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "services/pref/AppPreferences.h"

namespace Halvane {

PrefListner::Handles& PrefListner::SetUp() {
  Handles& h = *handles;
  if (h.ready) return h;
  // Marked before the work is done, so a failed lookup is not tried again and the initializer
  // stays empty from then on.
  h.ready = true;
  appId = std::string("1");
  if (kl::Android::Bridge* bridge = kl::Android::Installed()) {
    kl::Android::Result activity = bridge->GetStatic(kl::Android::kPlayerClass, "currentActivity");
    h.mActivity = activity.Object();
    kl::Android::Result init =
        bridge->CallStatic(kInitializerClass, "getInstance", {activity.value});
    if (init.ok()) {
      h.initializer = init.Object();
    } else {
      kl::Log::Error("PrefListner: " + init.error);
    }
  }
  // Reads as 0 when the key is absent, so once the flag has been saved later runs skip the write.
  if (AppPreferences::GetInt("isSavedStatistis") == 0) {
    AppPreferences::SetInt("isSavedStatistis", 1);
    AppPreferences::Save();
  }
  return h;
}

void PrefListner::Watchdog(std::string_view method, std::vector<kl::Android::Value> args) {
  Handles& h = SetUp();
  if (!h.initializer) return;
  kl::Android::Result r = kl::Android::Installed()->Call(h.initializer, method, args);
  if (!r.ok()) kl::Log::Error("PrefListner: " + r.error);
}

void PrefListner::StartListening() {
  OnLevelFinishedLoading();
}

void PrefListner::OnLevelFinishedLoading() {
  Handles& h = SetUp();
  Watchdog("CurrentLoadedScene", {h.mActivity, kl::SceneManager::ActiveSceneName(),
                                  getLoadedLevel(), getUnlockedLevels()});
}

void PrefListner::SetHandler() {
  // SetUp is called here for the activity and again inside Watchdog; the second call returns at
  // once because `ready` is set.
  Watchdog("SetHandler", {SetUp().mActivity});
}

void PrefListner::UpdateWaitTime(int64_t milliseconds) {
  Watchdog("updateWaitTime", {milliseconds});
}

void PrefListner::ReadyToClose(int64_t value) {
  Watchdog("ReadyToClose", {SetUp().mActivity, value});
}

void PrefListner::CancelToClose() {
  Watchdog("CancelToClose", {SetUp().mActivity});
}

std::string PrefListner::GetStatistics() {
  Handles& h = SetUp();
  // A fixed text stands in for the statistics when there is no plug-in object to ask.
  if (!h.initializer) return "_Linux";
  kl::Android::Result r = kl::Android::Installed()->Call(h.initializer, "GetStatistics");
  return r.Text();
}

}  // namespace Halvane
