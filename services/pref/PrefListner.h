#pragma once
// Calls into the maker's Android watchdog plug-in: which scene is loaded, how long the main
// thread may stay unresponsive. Every call is skipped when the plug-in is missing. Main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/android.h"
#include "platform/statics.h"

namespace Halvane {

class PrefListner {
 public:
  static inline constexpr std::string_view kInitializerClass = "com.halvane.PrefInitializer";

  static inline kl::Static<std::string> appId{"1"};

  // Reports the active scene and follows later scene loads.
  static void StartListening();
  // Reports the active scene (called after every scene load).
  static void OnLevelFinishedLoading();
  static void SetHandler();
  static void UpdateWaitTime(int64_t milliseconds);
  static void ReadyToClose(int64_t value);
  static void CancelToClose();
  static std::string GetStatistics();
  static std::string getLoadedLevel() { return "-2"; }
  static std::string getUnlockedLevels() { return "-2"; }
  static void SaveStatistics() {}

 private:
  struct Handles {
    bool ready = false;
    kl::Android::Handle initializer;  ///< may be absent
    kl::Android::Handle mActivity;
  };
  // The handles, obtained on first use (with the first-launch flag written then).
  static Handles& SetUp();
  static void Watchdog(std::string_view method, std::vector<kl::Android::Value> args);

  static inline kl::Static<Handles> handles;
};

}  // namespace Halvane
