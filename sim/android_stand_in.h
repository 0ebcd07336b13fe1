#pragma once
// The Android runtime on a desktop: the classes and members the game calls through the bridge
// (API level, heap and memory figures, the notification permission, the maker's preference and
// watchdog plug-in, the share intent and chooser), with what they were asked kept for scripts
// and tests. Main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/android.h"
#include "sim/machine_memory.h"
#include "sim/settings.h"

namespace kl::sim {

// What the share sheet was opened with.
struct Shared {
  std::string text;
  std::string subject;
  std::string title;    ///< the intent's title extra
  std::string chooser;  ///< the chooser's title
};

class AndroidStandIn : public Android::Bridge {
 public:
  explicit AndroidStandIn(AndroidSettings settings);

  Android::Result CallStatic(std::string_view className, std::string_view method,
                             const std::vector<Android::Value>& args) override;
  Android::Result GetStatic(std::string_view className, std::string_view field) override;
  Android::Result New(std::string_view className, const std::vector<Android::Value>& args) override;
  Android::Result Call(const Android::Handle& object, std::string_view method,
                       const std::vector<Android::Value>& args) override;
  Android::Result Get(const Android::Handle& object, std::string_view field) override;

  AndroidSettings& Settings() { return settings_; }
  // Sets one figure by its `android set` name (sdk, maxMemory, totalMemory, freeMemory,
  // availMem, notifications); false with `error` set for a bad name or value.
  bool Set(const std::string& name, const std::string& value, std::string& error);

  // "Class.member" for every call and read, in order.
  const std::vector<std::string>& Calls() const { return calls_; }
  int CallCount(std::string_view member) const;
  const std::vector<Shared>& Shares() const { return shares_; }
  // Short names of the permissions the game asked for ("POST_NOTIFICATIONS"), in order.
  const std::vector<std::string>& PermissionRequests() const { return requests_; }
  // The preference plug-in's own store.
  using PrefValue = std::variant<int32_t, float, std::string>;
  const std::map<std::string, PrefValue>& PluginPrefs() const { return prefs_; }

 private:
  struct Object;
  Android::Handle Make(std::string className);
  Android::Result Memory(std::string_view method) const;
  Android::Result CallPrefs(std::string_view method, const std::vector<Android::Value>& args);

  AndroidSettings settings_;
  Android::Handle activity_, runtime_, activityManager_, prefsStore_, watchdog_;
  bool notificationsGranted_ = false;
  std::vector<std::string> calls_;
  std::vector<Shared> shares_;
  std::vector<std::string> requests_;
  std::map<std::string, PrefValue> prefs_;
  // The machine's figures as the last getMemoryInfo read them. The runtime's heap figures that
  // follow come from the same reading, as one measurement on a phone would: read apart, the
  // machine's available memory can change between two figures and make the heap look larger
  // than what is available.
  std::optional<MachineMemory> reading_;
};

}  // namespace kl::sim
