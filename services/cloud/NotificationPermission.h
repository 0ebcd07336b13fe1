#pragma once
// Asks the player, on Android 12 to 14, for permission to post notifications (unless granted).
#include "platform/component.h"

class NotificationPermission : public kl::Component {
  KL_TYPE(NotificationPermission)
 public:
  // Whether the operating system is Android 12, 13 or 14.
  static bool AndroidVersionCheck();
  void RequestNotificationPermission();

  void Start() override;

  static void Describe(kl::TypeBuilder<NotificationPermission>& t) {
    t.Op("RequestNotificationPermission", &NotificationPermission::RequestNotificationPermission);
  }
};
