/*
 * At start, matches the system's name against the supported Android versions and, on a match, asks
 * through the Android bridge for the notification permission. The request is a chain of bridge
 * calls, each needing the values of the earlier ones, so the first failure is logged and ends it.
 * The player's answer is not read here.
 */
#include "services/cloud/NotificationPermission.h"

#include <string>
#include <vector>

#include "platform/android.h"
#include "platform/app.h"
#include "platform/log.h"

KL_REGISTER(NotificationPermission);

namespace {
constexpr std::string_view kActivityCompat = "androidx.core.app.ActivityCompat";
// What checkSelfPermission returns for a permission the app already holds.
constexpr int32_t kGranted = 0;
constexpr int32_t kRequestCode = 1;
}  // namespace

void NotificationPermission::Start() {
  if (AndroidVersionCheck()) RequestNotificationPermission();
}

bool NotificationPermission::AndroidVersionCheck() {
  const std::string os = kl::Application::OperatingSystem();
  // Only the start of the name is compared, so a longer name such as "Android OS 13 / API-33"
  // matches as well.
  return os.starts_with("Android OS 13") || os.starts_with("Android OS 14") ||
         os.starts_with("Android OS 12");
}

void NotificationPermission::RequestNotificationPermission() {
  kl::Android::Bridge* bridge = kl::Android::Installed();
  if (!bridge) {
    kl::Log::Error("NotificationPermission: no Android runtime");
    return;
  }
  // The handles are released when they go out of scope, whichever step fails.
  kl::Android::Result activity = bridge->GetStatic(kl::Android::kPlayerClass, "currentActivity");
  if (!activity.ok()) return kl::Log::Error("NotificationPermission: " + activity.error);
  kl::Android::Result permission =
      bridge->GetStatic("android.Manifest$permission", "POST_NOTIFICATIONS");
  if (!permission.ok()) return kl::Log::Error("NotificationPermission: " + permission.error);
  kl::Android::Result check = bridge->CallStatic(kActivityCompat, "checkSelfPermission",
                                                 {activity.value, permission.value});
  if (!check.ok()) return kl::Log::Error("NotificationPermission: " + check.error);
  // Leaving here keeps the system from being asked again on later starts once the permission is
  // held.
  if (check.Int() == kGranted) return;
  // Android's requestPermissions takes an array of names, hence the one-element vector around the
  // permission's text.
  kl::Android::Result request = bridge->CallStatic(
      kActivityCompat, "requestPermissions",
      {activity.value, std::vector<std::string>{permission.Text()}, kRequestCode});
  if (!request.ok()) kl::Log::Error("NotificationPermission: " + request.error);
}
