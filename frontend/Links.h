#pragma once
// The web addresses the game opens, read from the data asset "Links" (assets/data/Links.json).
#include <string>

#include "platform/asset.h"
#include "platform/component.h"

class Links : public kl::DataAsset {
  KL_TYPE(Links)

  std::string privacyPolicy;  ///< the privacy policy the start screen's read button opens

  // The asset "Links", or nullptr with an error log line naming it.
  static const Links* Get();

  static void Describe(kl::TypeBuilder<Links>& t) {
    t.Field("privacyPolicy", &Links::privacyPolicy);
  }
};
