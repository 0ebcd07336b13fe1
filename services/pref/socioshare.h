#pragma once
// A share button's action: opens the system's share sheet with a text.
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

class socioshare : public kl::Component {
  KL_TYPE(socioshare)
 public:
  std::string subject = "add any text here ";
  std::string body = "share your game link here";

  void OnAndroidTextSharingClick();

  static void Describe(kl::TypeBuilder<socioshare>& t) {
    t.Field("subject", &socioshare::subject)
        .Field("body", &socioshare::body)
        .Op("OnAndroidTextSharingClick", &socioshare::OnAndroidTextSharingClick);
  }

 private:
  kl::Routine ShareText();
};
