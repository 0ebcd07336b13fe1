#pragma once
// The web addresses the game opens, read from the data asset "Links" (assets/data/Links.json).
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"

class Links : public kl::DataAsset {
  KL_TYPE(Links)

  std::string privacyPolicy;  ///< the privacy policy the start screen's read button opens
  std::string rateUs;         ///< this game's store page (the menu's rate panel)
  std::string moreGames;      ///< the store's listing of the maker's games
  std::vector<std::string> crossPromotion;  ///< store pages of five other games of the maker

  // The asset "Links", or nullptr with an error log line naming it.
  static const Links* Get();

  static void Describe(kl::TypeBuilder<Links>& t) {
    t.Field("privacyPolicy", &Links::privacyPolicy)
        .Field("rateUs", &Links::rateUs)
        .Field("moreGames", &Links::moreGames)
        .Field("crossPromotion", &Links::crossPromotion);
  }
};
