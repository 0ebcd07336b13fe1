#pragma once
// The remote parameters: their names, the types their remote text is read as, and the table's
// entries.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Halvane::RemoteData {

enum class RemoteConfigParameterType : int32_t { String = 0, Long = 1, Double = 2, Boolean = 3 };

// 17 is reserved. 1-15 have no parameter: reads of them give the type defaults.
enum class RemoteConfigParameterName : int32_t {
  adMobAppOpen = 0,
  SmallBannerHf = 1,
  SmallBannerMf = 2,
  SmallBannerLf = 3,
  AdaptiveBannerHf = 4,
  AdaptiveBannerMf = 5,
  AdaptiveBannerLf = 6,
  RectBannerHf = 7,
  RectBannerMf = 8,
  RectBannerLf = 9,
  InterstitialHf = 10,
  InterstitialMf = 11,
  InterstitialLf = 12,
  RewardedHf = 13,
  RewardedMf = 14,
  RewardedLf = 15,
  CustomAds = 16,
  RemoteSmallBannerLeft = 18,
  RemoteSmallBannerRight = 19,
  RemoteRecBanner = 20,
  RemoteInterstital = 21,
  RemoteLevelInterstital = 22,
  MemAdvisorMB = 23,
  AdvisorSDKs = 24,
};

std::string_view NameOf(RemoteConfigParameterName name);
std::string_view NameOf(RemoteConfigParameterType type);

// A parameter's value; the alternative held is what the typed reads test.
using RemoteValue = std::variant<std::string, int64_t, double, bool>;

struct RemoteConfigParameter {
  std::string Key;  ///< the key the remote service stores the value under
  RemoteValue Value;
  RemoteConfigParameterName ParameterName{};
  RemoteConfigParameterType ParameterType = RemoteConfigParameterType::String;
};

}  // namespace Halvane::RemoteData
