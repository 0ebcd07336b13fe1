/*
 * Fills Settings from two JSON files, one for the services and one for the remote values, and
 * turns the words used in them into enum values. Each section reader first refuses unknown keys,
 * then takes the fields that are present, so absent ones keep the value Settings already had.
 * Errors travel up as text, with each level adding its place in front, and an empty string means
 * success. Reading stops at the first error, and the fields stored before it stay changed.
 */
#include "sim/settings.h"

#include <nlohmann/json.hpp>

#include "engine/scene/json_reader.h"

namespace kl::sim {

using nlohmann::json;

namespace {

// Refuses a root that is not an object, because the callers look up and walk its keys.
std::string ReadJson(const std::string& file, json& out) {
  std::string error;
  out = engine::ParseJsonFile(file, error);
  if (!error.empty()) return error;
  if (!out.is_object()) return file + ": " + engine::Placed("/", "expected a JSON object");
  return "";
}

// The first key of `section` that is not among `keys`, as an error; empty when all are known.
std::string Unknown(const json& section, const std::string& place,
                    std::initializer_list<std::string_view> keys) {
  // This check also protects the callers, which go on to look up keys in the section once it has
  // passed.
  if (!section.is_object()) return engine::Placed(place, "expected a JSON object");
  const std::string* key = engine::FirstUnknownKey(section, keys);
  return key ? engine::Placed(place + "/" + *key, engine::UnknownKey(*key)) : "";
}

// Each Take reads `key` of `section` when present; false (with `error` set) for a wrong kind.
bool TakeNumber(const json& section, const char* key, double& out, std::string& error) {
  // The lookup on a const json needs the key to exist, so the test for presence has to come first.
  if (!section.contains(key)) return true;
  const json& v = section[key];
  if (!v.is_number()) {
    error = std::string(key) + ": expected a number";
    return false;
  }
  out = v.get<double>();
  return true;
}

bool TakeBytes(const json& section, const char* key, std::optional<int64_t>& out,
               std::string& error) {
  if (!section.contains(key)) return true;
  const json& v = section[key];
  // Numbers written with a fraction, such as 1024.0, are not integers to the parser and are
  // refused. A value too large for int64_t turns negative in the conversion and is refused by the
  // second test. Zero is accepted, and differs from an absent key, which leaves `out` untouched.
  if (!v.is_number_integer() || v.get<int64_t>() < 0) {
    error = std::string(key) + ": expected a whole number of bytes";
    return false;
  }
  out = v.get<int64_t>();
  return true;
}

bool TakeText(const json& section, const char* key, std::string& out, std::string& error) {
  if (!section.contains(key)) return true;
  if (!section[key].is_string()) {
    error = std::string(key) + ": expected a text";
    return false;
  }
  out = section[key].get<std::string>();
  return true;
}

// The Take helpers name only the key, so the prefix added here completes the path, as in
// "cloud.check.delay: expected a number".
std::string ReadCloud(const json& cloud, CloudSettings& s) {
  std::string error = Unknown(cloud, "/cloud", {"check", "fetch", "token"});
  if (!error.empty()) return error;
  std::string word;
  if (cloud.contains("check")) {
    const json& check = cloud["check"];
    if (error = Unknown(check, "/cloud/check", {"delay", "status"}); !error.empty()) return error;
    if (!TakeNumber(check, "delay", s.checkDelay, error)) return "cloud.check." + error;
    if (!TakeText(check, "status", word, error)) return "cloud.check." + error;
    // An empty word means the status was absent or an empty text; either way the present setting
    // stays.
    if (!word.empty() && !ParseDependencyStatus(word, s.checkStatus))
      return "cloud.check.status: expected available or unavailable, found '" + word + "'";
  }
  if (cloud.contains("fetch")) {
    const json& fetch = cloud["fetch"];
    if (error = Unknown(fetch, "/cloud/fetch", {"delay", "outcome"}); !error.empty()) return error;
    // `word` may still hold the check's status. Without the clearing, a file with the status
    // "available" and no fetch outcome would be refused for having the outcome "available".
    word.clear();
    if (!TakeNumber(fetch, "delay", s.fetchDelay, error)) return "cloud.fetch." + error;
    if (!TakeText(fetch, "outcome", word, error)) return "cloud.fetch." + error;
    if (word == "success") {
      s.fetchOutcome = FetchOutcome::Success;
    } else if (word == "failure") {
      s.fetchOutcome = FetchOutcome::Failure;
    } else if (word == "throttled") {
      s.fetchOutcome = FetchOutcome::Throttled;
    } else if (!word.empty()) {
      return "cloud.fetch.outcome: expected success, failure or throttled, found '" + word + "'";
    }
  }
  if (!TakeText(cloud, "token", s.token, error)) return "cloud." + error;
  return "";
}

std::string ReadAndroid(const json& android, AndroidSettings& s) {
  std::string error =
      Unknown(android, "/android",
              {"sdk", "maxMemory", "totalMemory", "freeMemory", "availMem", "notifications"});
  if (!error.empty()) return error;
  // Starts from the present level so that an absent key changes nothing. The cast back drops any
  // fraction: 33.9 becomes 33.
  double sdk = s.sdk;
  if (!TakeNumber(android, "sdk", sdk, error)) return "android." + error;
  s.sdk = static_cast<int32_t>(sdk);
  // Evaluation stops at the first field that fails, so `error` describes that one and the fields
  // after it are not read.
  if (!TakeBytes(android, "maxMemory", s.maxMemory, error) ||
      !TakeBytes(android, "totalMemory", s.totalMemory, error) ||
      !TakeBytes(android, "freeMemory", s.freeMemory, error) ||
      !TakeBytes(android, "availMem", s.availMem, error)) {
    return "android." + error;
  }
  std::string word;
  if (!TakeText(android, "notifications", word, error)) return "android." + error;
  if (!word.empty() && !ParseNotifications(word, s.notifications))
    return "android.notifications: expected granted, denied or ask, found '" + word + "'";
  return "";
}

// Takes only JSON true and false; 0, 1 and the text "true" are errors.
bool TakeFlag(const json& section, const char* key, bool& out, std::string& error) {
  if (!section.contains(key)) return true;
  if (!section[key].is_boolean()) {
    error = std::string(key) + ": expected true or false";
    return false;
  }
  out = section[key].get<bool>();
  return true;
}

std::string ReadAds(const json& ads, AdsSettings& s) {
  std::string error = Unknown(ads, "/ads", {"init_delay", "consent", "formats"});
  if (!error.empty()) return error;
  if (!TakeNumber(ads, "init_delay", s.initDelay, error)) return "ads." + error;
  if (ads.contains("consent")) {
    const json& c = ads["consent"];
    if (error = Unknown(c, "/ads/consent", {"required", "form", "refresh_fails", "status"});
        !error.empty())
      return error;
    std::string word;
    if (!TakeFlag(c, "required", s.consent.required, error) ||
        !TakeFlag(c, "form", s.consent.form, error) ||
        !TakeFlag(c, "refresh_fails", s.consent.refreshFails, error) ||
        !TakeText(c, "status", word, error))
      return "ads.consent." + error;
    if (!word.empty() && !ParseConsentStatus(word, s.consent.status))
      return "ads.consent.status: expected unknown, required, not-required or obtained, found '" +
             word + "'";
  }
  // Formats come last, so a file without them is finished here.
  if (!ads.contains("formats")) return "";
  const json& formats = ads["formats"];
  // Format names are checked against the settings' own map below and not through Unknown, so the
  // test for an object is made here.
  if (!formats.is_object()) return engine::Placed("/ads/formats", "expected a JSON object");
  for (const auto& [name, f] : formats.items()) {
    // The AdsSettings constructor has already entered the known names. Using find keeps a misspelt
    // name from adding a new entry.
    auto it = s.formats.find(name);
    if (it == s.formats.end())
      return engine::Placed("/ads/formats/" + name, "unknown ad format '" + name + "'");
    const std::string place = "/ads/formats/" + name;
    if (error = Unknown(f, place, {"fill", "load_delay", "show_fails", "watch"}); !error.empty())
      return error;
    // A reference into the map, so the fields read below land directly in the settings, and those
    // absent from the file keep their values.
    AdFormatSettings& out = it->second;
    if (!TakeFlag(f, "fill", out.fill, error) ||
        !TakeNumber(f, "load_delay", out.loadDelay, error) ||
        !TakeFlag(f, "show_fails", out.showFails, error) ||
        !TakeNumber(f, "watch", out.watch, error))
      return "ads.formats." + name + "." + error;
  }
  return "";
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// may be kept. It decides both which formats AdsSettings holds and which names ReadAds accepts.
const std::vector<std::string>& AdFormatNames() {
  static const std::vector<std::string> names = {
      "interstitial", "level-interstitial", "rewarded",        "rewarded-interstitial", "app-open",
      "banner",       "rect-banner",        "adaptive-banner", "remote-banner"};
  return names;
}

// Gives each format an entry with default settings, which ReadAds relies on to recognise names.
AdsSettings::AdsSettings() {
  for (const std::string& name : AdFormatNames())
    formats[name] = {};
}

// Each section is optional, so a file holding just {} is valid and changes nothing.
std::string ReadServicesFile(const std::string& file, Settings& settings) {
  json doc;
  if (std::string error = ReadJson(file, doc); !error.empty()) return error;
  if (std::string e = Unknown(doc, "", {"cloud", "ads", "android"}); !e.empty())
    return file + ": " + e;
  if (doc.contains("cloud")) {
    if (std::string e = ReadCloud(doc["cloud"], settings.cloud); !e.empty()) return file + ": " + e;
  }
  if (doc.contains("ads")) {
    if (std::string e = ReadAds(doc["ads"], settings.ads); !e.empty()) return file + ": " + e;
  }
  if (doc.contains("android")) {
    if (std::string e = ReadAndroid(doc["android"], settings.android); !e.empty())
      return file + ": " + e;
  }
  return "";
}

// Any key is accepted, but each value must be a text: 5 has to be written as "5". A key already in
// `served` is overwritten, and keys the file does not mention stay.
std::string ReadRemoteConfigFile(const std::string& file, Settings& settings) {
  json doc;
  if (std::string error = ReadJson(file, doc); !error.empty()) return error;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) return file + ": " + key + ": expected a text";
    settings.served[key] = value.get<std::string>();
  }
  return "";
}

// The match is exact, including case. For an unknown word `status` is left as it was, so the
// caller can report the error without losing the earlier setting.
bool ParseDependencyStatus(const std::string& word, Cloud::DependencyStatus& status) {
  if (word == "available") {
    status = Cloud::DependencyStatus::Available;
  } else if (word == "unavailable") {
    status = Cloud::DependencyStatus::UnavailableOther;
  } else {
    return false;
  }
  return true;
}

// Like the other word parsers, leaves `value` unchanged when it returns false.
bool ParseNotifications(const std::string& word, Notifications& value) {
  if (word == "granted") {
    value = Notifications::Granted;
  } else if (word == "denied") {
    value = Notifications::Denied;
  } else if (word == "ask") {
    value = Notifications::Ask;
  } else {
    return false;
  }
  return true;
}

// The words are matched exactly, so "not_required" is refused where "not-required" is accepted.
bool ParseConsentStatus(const std::string& word, Ads::ConsentStatus& status) {
  static const std::map<std::string, Ads::ConsentStatus> kWords = {
      {"unknown", Ads::ConsentStatus::Unknown},
      {"required", Ads::ConsentStatus::Required},
      {"not-required", Ads::ConsentStatus::NotRequired},
      {"obtained", Ads::ConsentStatus::Obtained}};
  auto it = kWords.find(word);
  if (it == kWords.end()) return false;
  status = it->second;
  return true;
}

std::string OperatingSystemFor(int32_t sdk) {
  // Android's version for each API level the game meets.
  static const std::map<int32_t, const char*> kVersions = {
      {21, "5.0"}, {22, "5.1"}, {23, "6.0"}, {24, "7.0"}, {25, "7.1"}, {26, "8.0"},
      {27, "8.1"}, {28, "9"},   {29, "10"},  {30, "11"},  {31, "12"},  {32, "12"},
      {33, "13"},  {34, "14"},  {35, "15"},  {36, "16"}};
  auto it = kVersions.find(sdk);
  std::string version = it == kVersions.end() ? "?" : it->second;
  return "Android OS " + version + " / API-" + std::to_string(sdk) + " (desktop stand-in)";
}

}  // namespace kl::sim
