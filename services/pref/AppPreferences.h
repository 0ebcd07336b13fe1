#pragma once
// The maker's Android preference plug-in, reached through the Android bridge. None of the
// game's progress is kept here (that is the engine's store); the watchdog bridge keeps a flag.
// Main thread. When the plug-in is missing, each call writes an error line and reads give their
// defaults.
#include <string>
#include <string_view>

#include "platform/android.h"
#include "platform/statics.h"

class AppPreferences {
 public:
  static inline constexpr std::string_view kClass = "com.halvane.pref.AppPreferences";

  static std::string GetString(std::string_view key, std::string_view absent = "");
  static int GetInt(std::string_view key, int absent = 0);
  static float GetFloat(std::string_view key, float absent = 0);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  // Writes the pending changes.
  static void Save();

 private:
  // The plug-in's store object, obtained on first use (nullptr when that failed).
  static kl::Android::Handle Store();
  static kl::Android::Result Call(std::string_view method, std::vector<kl::Android::Value> args);

  static inline kl::Static<kl::Android::Handle> appPreferences;
  static inline kl::Static<bool> tried{false};
};
