#pragma once
// How the stand-ins behave: the `--services` file's "cloud", "android" and
// "ads" sections, with their defaults, and the served remote values of `--remote-config`.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <vector>

#include "platform/ads.h"
#include "platform/cloud.h"

namespace kl::sim {

enum class FetchOutcome { Success, Failure, Throttled };
enum class Notifications { Granted, Denied, Ask };

struct AndroidSettings {
  int32_t sdk = 33;  ///< API level; also sets the operating-system description
  // Heap and memory figures in bytes; unset: this machine's.
  std::optional<int64_t> maxMemory, totalMemory, freeMemory, availMem;
  Notifications notifications = Notifications::Ask;  ///< Ask: the player grants when asked
};

struct CloudSettings {
  double checkDelay = 0.5;  ///< clock seconds until the dependency check answers
  Cloud::DependencyStatus checkStatus = Cloud::DependencyStatus::Available;
  double fetchDelay = 1.0;  ///< clock seconds until a fetch completes
  FetchOutcome fetchOutcome = FetchOutcome::Success;
  std::string token = "test-token";  ///< reported once messaging listens for tokens
};

// One ad format of the ad network's stand-in.
struct AdFormatSettings {
  bool fill = true;        ///< whether loads deliver an ad (otherwise a "no fill" error)
  double loadDelay = 0.5;  ///< clock seconds until a load answers
  bool showFails = false;  ///< whether showing fails to open
  double watch = 5;        ///< seconds on screen before it counts as watched (closes headless)
};

// The ad formats by their names in the file and the scripts: "interstitial",
// "level-interstitial", "rewarded", "rewarded-interstitial", "app-open", "banner", "rect-banner",
// "adaptive-banner", "remote-banner".
const std::vector<std::string>& AdFormatNames();

struct ConsentSettings {
  bool required = false;      ///< whether consent must be gathered
  bool form = true;           ///< whether a form is available
  bool refreshFails = false;  ///< whether refreshing the consent information fails
  Ads::ConsentStatus status = Ads::ConsentStatus::Obtained;
};

struct AdsSettings {
  double initDelay = 0.5;  ///< clock seconds until initialisation completes
  ConsentSettings consent;
  std::map<std::string, AdFormatSettings> formats;  ///< by name; every name present
  AdsSettings();
};

struct Settings {
  CloudSettings cloud;
  AdsSettings ads;
  AndroidSettings android;
  std::map<std::string, std::string> served;  ///< the remote service's values
};

// Reads the `--services` file into `settings` (keys it does not set keep their values). Returns
// an empty text, or what is wrong (the file, the key and why).
std::string ReadServicesFile(const std::string& file, Settings& settings);
// Reads the `--remote-config` file (a JSON object of key -> text) into `settings.served`.
std::string ReadRemoteConfigFile(const std::string& file, Settings& settings);

// Words of the scripts and the file: "available"/"unavailable", "success"/"failure"/"throttled",
// "granted"/"denied"/"ask". False for any other word.
bool ParseDependencyStatus(const std::string& word, Cloud::DependencyStatus& status);
bool ParseNotifications(const std::string& word, Notifications& value);
// "unknown", "required", "not-required", "obtained".
bool ParseConsentStatus(const std::string& word, Ads::ConsentStatus& status);

// The operating-system description of a device at this API level ("Android OS 13 / API-33 ...").
std::string OperatingSystemFor(int32_t sdk);

}  // namespace kl::sim
