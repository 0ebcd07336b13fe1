/*
 * Forwards each preference operation to a method of the Android store object by name. The calls go
 * through Call, which fetches the store, logs failures and hands back the result; the getters turn
 * a failed result into the caller's default, while the setters drop it. The store is looked up
 * once and the handle shared by all later calls.
 */
#include "services/pref/AppPreferences.h"

#include "platform/log.h"

kl::Android::Handle AppPreferences::Store() {
  if (*tried) return *appPreferences;
  // Set before the lookup, so a failure is remembered too: later calls get the empty handle at
  // once and the lookup is not repeated.
  tried = true;
  kl::Android::Bridge* bridge = kl::Android::Installed();
  if (!bridge) {
    kl::Log::Error("AppPreferences: no Android runtime");
    return nullptr;
  }
  kl::Android::Result activity = bridge->GetStatic(kl::Android::kPlayerClass, "currentActivity");
  // A failed activity lookup is passed on as the store's result, so the single test below reports
  // whichever step failed.
  kl::Android::Result store =
      activity.ok() ? bridge->CallStatic(kClass, "getInstance", {activity.value}) : activity;
  if (!store.ok()) {
    kl::Log::Error("AppPreferences: " + store.error);
    return nullptr;
  }
  appPreferences = store.Object();
  return *appPreferences;
}

kl::Android::Result AppPreferences::Call(std::string_view method,
                                         std::vector<kl::Android::Value> args) {
  kl::Android::Handle store = Store();
  // This error comes with every call made without a store, whereas the cause was logged only by
  // the first lookup.
  if (!store) {
    kl::Log::Error("AppPreferences: no preference plug-in for " + std::string(method));
    return kl::Android::Result::Fail("no preference plug-in");
  }
  kl::Android::Result r = kl::Android::Installed()->Call(store, method, args);
  if (!r.ok()) kl::Log::Error("AppPreferences: " + r.error);
  return r;
}

std::string AppPreferences::GetString(std::string_view key, std::string_view absent) {
  // The default is used twice: the plug-in gets it for a key it does not hold, and the line below
  // returns it when the call itself fails.
  kl::Android::Result r = Call("getString", {std::string(key), std::string(absent)});
  return r.ok() ? r.Text() : std::string(absent);
}
int AppPreferences::GetInt(std::string_view key, int absent) {
  kl::Android::Result r = Call("getInt", {std::string(key), int32_t{absent}});
  return r.ok() ? r.Int() : absent;
}
float AppPreferences::GetFloat(std::string_view key, float absent) {
  kl::Android::Result r = Call("getFloat", {std::string(key), absent});
  return r.ok() ? r.Float() : absent;
}
bool AppPreferences::HasKey(std::string_view key) {
  kl::Android::Result r = Call("contains", {std::string(key)});
  // get_if gives null when the result holds another type, so a failed call or an answer that is
  // not a boolean counts as an absent key.
  const bool* present = std::get_if<bool>(&r.value);
  return r.ok() && present && *present;
}
void AppPreferences::DeleteKey(std::string_view key) {
  Call("remove", {std::string(key)});
}
void AppPreferences::DeleteAll() {
  Call("clear", {});
}
void AppPreferences::SetString(std::string_view key, std::string_view value) {
  Call("putString", {std::string(key), std::string(value)});
}
void AppPreferences::SetInt(std::string_view key, int value) {
  Call("putInt", {std::string(key), int32_t{value}});
}
void AppPreferences::SetFloat(std::string_view key, float value) {
  Call("putFloat", {std::string(key), value});
}
void AppPreferences::Save() {
  Call("apply", {});
}
