/*
 * Turns parameter names and types into fixed text, which the Firebase adapter puts in its parse
 * error lines. The views point at string literals, so they stay valid for the whole run.
 */
#include "services/remote/RemoteConfigParameter.h"

namespace Halvane::RemoteData {

// Gives the enumerator's own name, not the key used with the service: RemoteSmallBannerLeft yields
// "RemoteSmallBannerLeft", while its table key is "RemoteBanner". A new enumerator needs its own
// case here, or it is reported as "unknown".
std::string_view NameOf(RemoteConfigParameterName name) {
  using N = RemoteConfigParameterName;
  switch (name) {
    case N::adMobAppOpen:
      return "adMobAppOpen";
    case N::SmallBannerHf:
      return "SmallBannerHf";
    case N::SmallBannerMf:
      return "SmallBannerMf";
    case N::SmallBannerLf:
      return "SmallBannerLf";
    case N::AdaptiveBannerHf:
      return "AdaptiveBannerHf";
    case N::AdaptiveBannerMf:
      return "AdaptiveBannerMf";
    case N::AdaptiveBannerLf:
      return "AdaptiveBannerLf";
    case N::RectBannerHf:
      return "RectBannerHf";
    case N::RectBannerMf:
      return "RectBannerMf";
    case N::RectBannerLf:
      return "RectBannerLf";
    case N::InterstitialHf:
      return "InterstitialHf";
    case N::InterstitialMf:
      return "InterstitialMf";
    case N::InterstitialLf:
      return "InterstitialLf";
    case N::RewardedHf:
      return "RewardedHf";
    case N::RewardedMf:
      return "RewardedMf";
    case N::RewardedLf:
      return "RewardedLf";
    case N::CustomAds:
      return "CustomAds";
    case N::RemoteSmallBannerLeft:
      return "RemoteSmallBannerLeft";
    case N::RemoteSmallBannerRight:
      return "RemoteSmallBannerRight";
    case N::RemoteRecBanner:
      return "RemoteRecBanner";
    case N::RemoteInterstital:
      return "RemoteInterstital";
    case N::RemoteLevelInterstital:
      return "RemoteLevelInterstital";
    case N::MemAdvisorMB:
      return "MemAdvisorMB";
    case N::AdvisorSDKs:
      return "AdvisorSDKs";
  }
  // Reached by a number without an enumerator, such as a cast from the reserved 17.
  return "unknown";
}

// Names the type a value was meant to be read as, which can differ from the type the variant holds
// when a conversion fails.
std::string_view NameOf(RemoteConfigParameterType type) {
  using T = RemoteConfigParameterType;
  switch (type) {
    case T::String:
      return "String";
    case T::Long:
      return "Long";
    case T::Double:
      return "Double";
    case T::Boolean:
      return "Boolean";
  }
  return "unknown";
}

}  // namespace Halvane::RemoteData
