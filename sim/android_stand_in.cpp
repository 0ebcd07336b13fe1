/*
 * Answers the calls the game would make into Java on an Android device, using settings and
 * in-memory state. Objects are handles to Object, whose class name decides which methods and
 * fields they respond to; the activity is the starting point, leading to the activity manager, the
 * preferences and the sharing of text. Calls are logged under their full name, and members not
 * covered come back as failures worded like Java errors. Set changes the settings for later calls.
 */
#include "sim/android_stand_in.h"

#include <charconv>

#include "sim/machine_memory.h"

namespace kl::sim {

namespace {
constexpr std::string_view kVersion = "android.os.Build$VERSION";
constexpr std::string_view kRuntime = "java.lang.Runtime";
constexpr std::string_view kMemoryInfo = "android.app.ActivityManager$MemoryInfo";
constexpr std::string_view kPermission = "android.Manifest$permission";
constexpr std::string_view kActivityCompat = "androidx.core.app.ActivityCompat";
constexpr std::string_view kPrefs = "com.halvane.pref.AppPreferences";
constexpr std::string_view kWatchdog = "com.halvane.PrefInitializer";
constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kActivity = "android.app.Activity";
constexpr std::string_view kActivityManager = "android.app.ActivityManager";
constexpr std::string_view kNotificationsPermission = "android.permission.POST_NOTIFICATIONS";
constexpr int32_t kFirstLevelWithNotificationPermission = 33;
// The values Android itself uses for a granted and a denied permission.
constexpr int32_t kGranted = 0;
constexpr int32_t kDenied = -1;

// Missing("Field", "a.B", "c") gives "java.lang.NoSuchFieldError: a.B.c".
std::string Missing(std::string_view what, std::string_view cls, std::string_view member) {
  return "java.lang.NoSuch" + std::string(what) + "Error: " + std::string(cls) + "." +
         std::string(member);
}

// Null when the argument is absent or holds another type. Nothing is converted, so an int64_t does
// not pass for an int32_t.
template <class T>
const T* Arg(const std::vector<Android::Value>& args, size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}
}  // namespace

// One type serves for every Java object here: the methods tell them apart by className, and the
// map and target are filled only for the classes that need them.
struct AndroidStandIn::Object : Android::JavaObject {
  explicit Object(std::string cls) : className(std::move(cls)) {}
  const std::string& ClassName() const override { return className; }
  std::string className;
  std::map<std::string, Android::Value> fields;  // memory info figures, intent extras
  Android::Handle target;                        // a chooser's intent
};

AndroidStandIn::AndroidStandIn(AndroidSettings settings) : settings_(std::move(settings)) {
  // Made once, so each read of currentActivity returns the same object.
  activity_ = Make(std::string(kActivity));
  // The setting says how the player responds; this flag is the permission as it stands now, and a
  // request can change it later.
  notificationsGranted_ = settings_.notifications == Notifications::Granted;
}

Android::Handle AndroidStandIn::Make(std::string className) {
  return std::make_shared<Object>(std::move(className));
}

int AndroidStandIn::CallCount(std::string_view member) const {
  int n = 0;
  // Entries are full names such as "java.lang.Runtime.getRuntime", with constructors as the class
  // name plus ".<init>", so a bare method name matches nothing. Calls that fail are logged too,
  // except those on a null handle.
  for (const std::string& c : calls_)
    n += c == member ? 1 : 0;
  return n;
}

bool AndroidStandIn::Set(const std::string& name, const std::string& value, std::string& error) {
  if (name == "notifications") {
    if (!ParseNotifications(value, settings_.notifications)) {
      error = "expected granted, denied or ask, found '" + value + "'";
      return false;
    }
    // Setting the policy also resets the current permission, so going back to ask takes away a
    // grant given earlier.
    notificationsGranted_ = settings_.notifications == Notifications::Granted;
    return true;
  }
  int64_t parsed = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  std::optional<int64_t> number;
  // The whole text has to be digits: "12x" stops early and a value beyond 64 bits reports an
  // error, so both leave number empty.
  if (ec == std::errc() && end == value.data() + value.size()) number = parsed;
  // The value is checked before the name, so a bad number under an unknown name is reported as a
  // bad number.
  if (!number || *number < 0) {
    error = "expected a whole number, found '" + value + "'";
    return false;
  }
  if (name == "sdk") {
    settings_.sdk = static_cast<int32_t>(*number);
  } else if (name == "maxMemory") {
    settings_.maxMemory = *number;
  } else if (name == "totalMemory") {
    settings_.totalMemory = *number;
  } else if (name == "freeMemory") {
    settings_.freeMemory = *number;
  } else if (name == "availMem") {
    settings_.availMem = *number;
  } else {
    error = "expected sdk, maxMemory, totalMemory, freeMemory, availMem or notifications, found '" +
            name + "'";
    return false;
  }
  return true;
}

Android::Result AndroidStandIn::Memory(std::string_view figure) const {
  // Uses the reading getMemoryInfo took when there is one, so figures asked for one after another
  // describe the same moment; otherwise the machine is read afresh.
  const MachineMemory machine = reading_ ? *reading_ : ReadMachineMemory();
  // A figure from the settings wins over the machine's.
  auto pick = [](const std::optional<int64_t>& set, int64_t real) { return set ? *set : real; };
  if (figure == "maxMemory") return {pick(settings_.maxMemory, machine.maxMemory), ""};
  if (figure == "totalMemory") return {pick(settings_.totalMemory, machine.totalMemory), ""};
  if (figure == "freeMemory") return {pick(settings_.freeMemory, machine.freeMemory), ""};
  if (figure == "availMem") return {pick(settings_.availMem, machine.availMem), ""};
  // What remains is totalMem, the machine's memory, which has no setting; it is a different figure
  // from the runtime's totalMemory above.
  return {machine.totalMem, ""};
}

Android::Result AndroidStandIn::GetStatic(std::string_view cls, std::string_view field) {
  calls_.push_back(std::string(cls) + "." + std::string(field));
  if (cls == kVersion && field == "SDK_INT") return {settings_.sdk, ""};
  if (cls == Android::kPlayerClass && field == "currentActivity") return {activity_, ""};
  // At level 32 this falls through to a missing-field error, and from 33 on it gives the
  // permission's name.
  if (cls == kPermission && field == "POST_NOTIFICATIONS" &&
      settings_.sdk >= kFirstLevelWithNotificationPermission) {
    return {std::string(kNotificationsPermission), ""};
  }
  if (cls == kIntent) {
    if (field == "ACTION_SEND") return {std::string("android.intent.action.SEND"), ""};
    if (field == "EXTRA_SUBJECT") return {std::string("android.intent.extra.SUBJECT"), ""};
    if (field == "EXTRA_TITLE") return {std::string("android.intent.extra.TITLE"), ""};
    if (field == "EXTRA_TEXT") return {std::string("android.intent.extra.TEXT"), ""};
  }
  return Android::Result::Fail(Missing("Field", cls, field));
}

Android::Result AndroidStandIn::CallStatic(std::string_view cls, std::string_view method,
                                           const std::vector<Android::Value>& args) {
  calls_.push_back(std::string(cls) + "." + std::string(method));
  if (cls == kRuntime && method == "getRuntime") {
    // Created on first use and then reused, so repeated calls return the same object.
    if (!runtime_) runtime_ = Make(std::string(kRuntime));
    return {runtime_, ""};
  }
  if (cls == kActivityCompat && method == "checkSelfPermission") {
    const std::string* permission = Arg<std::string>(args, 1);
    if (!Arg<Android::Handle>(args, 0) || !permission)
      return Android::Result::Fail("java.lang.IllegalArgumentException: checkSelfPermission");
    // No permission other than the notifications one is ever reported as granted.
    bool granted = *permission == kNotificationsPermission && notificationsGranted_;
    return {granted ? kGranted : kDenied, ""};
  }
  if (cls == kActivityCompat && method == "requestPermissions") {
    const auto* permissions = Arg<std::vector<std::string>>(args, 1);
    if (!Arg<Android::Handle>(args, 0) || !permissions || !Arg<int32_t>(args, 2))
      return Android::Result::Fail("java.lang.IllegalArgumentException: requestPermissions");
    for (const std::string& p : *permissions) {
      const size_t dot = p.rfind('.');
      // Keeps the part after the last dot: "android.permission.POST_NOTIFICATIONS" is recorded as
      // "POST_NOTIFICATIONS".
      requests_.push_back(dot == std::string::npos ? p : p.substr(dot + 1));
      if (p == kNotificationsPermission && settings_.notifications == Notifications::Ask)
        notificationsGranted_ = true;  // the player grants when asked
    }
    // The outcome is not part of the result; callers find it through checkSelfPermission. With the
    // setting on denied, asking changes nothing.
    return {};
  }
  if ((cls == kPrefs || cls == kWatchdog) && method == "getInstance") {
    if (!Arg<Android::Handle>(args, 0))
      return Android::Result::Fail("java.lang.NullPointerException: getInstance without activity");
    // A reference to the member for this class, so the object made below is stored and returned
    // again next time. It carries no data itself: the preferences live in prefs_.
    Android::Handle& h = cls == kPrefs ? prefsStore_ : watchdog_;
    if (!h) h = Make(std::string(cls));
    return {h, ""};
  }
  if (cls == kIntent && method == "createChooser") {
    const auto* intent = Arg<Android::Handle>(args, 0);
    const std::string* title = Arg<std::string>(args, 1);
    if (!intent || !*intent || !title)
      return Android::Result::Fail("java.lang.IllegalArgumentException: createChooser");
    auto chooser = std::make_shared<Object>(std::string(kIntent));
    // Shares the intent rather than copying it, so extras added before startActivity still reach
    // the recorded share.
    chooser->target = *intent;
    chooser->fields["title"] = *title;
    return {Android::Handle(chooser), ""};
  }
  return Android::Result::Fail(Missing("Method", cls, method));
}

Android::Result AndroidStandIn::New(std::string_view cls, const std::vector<Android::Value>&) {
  calls_.push_back(std::string(cls) + ".<init>");
  // Constructor arguments are ignored; a new object starts with no fields.
  if (cls == kMemoryInfo || cls == kIntent) return {Make(std::string(cls)), ""};
  return Android::Result::Fail("java.lang.ClassNotFoundException: " + std::string(cls));
}

Android::Result AndroidStandIn::Call(const Android::Handle& handle, std::string_view method,
                                     const std::vector<Android::Value>& args) {
  // Null both for an empty handle and for an object not made by this class.
  auto* object = dynamic_cast<Object*>(handle.get());
  if (!object)
    return Android::Result::Fail("java.lang.NullPointerException: " + std::string(method));
  const std::string& cls = object->className;
  calls_.push_back(cls + "." + std::string(method));
  if (cls == kRuntime &&
      (method == "maxMemory" || method == "totalMemory" || method == "freeMemory")) {
    return Memory(method);
  }
  if (cls == kActivity && method == "getSystemService") {
    const std::string* name = Arg<std::string>(args, 0);
    // An unknown service gives an empty result, not a failure.
    if (!name || *name != "activity") return {};
    if (!activityManager_) activityManager_ = Make(std::string(kActivityManager));
    return {activityManager_, ""};
  }
  if (cls == kActivityManager && method == "getMemoryInfo") {
    const auto* info = Arg<Android::Handle>(args, 0);
    auto* target = info ? dynamic_cast<Object*>(info->get()) : nullptr;
    if (!target || target->className != kMemoryInfo)
      return Android::Result::Fail("java.lang.NullPointerException: getMemoryInfo");
    // One reading is taken before both figures are filled in, so they belong together, and it is
    // kept for later runtime memory queries.
    reading_ = ReadMachineMemory();
    target->fields["availMem"] = Memory("availMem").value;
    target->fields["totalMem"] = Memory("totalMem").value;
    return {};
  }
  if (cls == kActivity && method == "startActivity") {
    const auto* chooser = Arg<Android::Handle>(args, 0);
    auto* c = chooser ? dynamic_cast<Object*>(chooser->get()) : nullptr;
    // Only a chooser has a target, so starting a plain intent ends in the failure below.
    auto* intent = c && c->target ? dynamic_cast<Object*>(c->target.get()) : nullptr;
    if (!intent) return Android::Result::Fail("android.content.ActivityNotFoundException");
    auto text = [&](const Object& o, const char* key) {
      auto it = o.fields.find(key);
      const std::string* s = it == o.fields.end() ? nullptr : std::get_if<std::string>(&it->second);
      // An extra that is absent or not a string is recorded as empty text.
      return s ? *s : std::string();
    };
    shares_.push_back({text(*intent, "android.intent.extra.TEXT"),
                       text(*intent, "android.intent.extra.SUBJECT"),
                       text(*intent, "android.intent.extra.TITLE"), text(*c, "title")});
    return {};
  }
  if (cls == kIntent) {
    const std::string* first = Arg<std::string>(args, 0);
    if (!first)
      return Android::Result::Fail("java.lang.IllegalArgumentException: " + std::string(method));
    if (method == "setAction")
      object->fields["action"] = *first;
    else if (method == "setType")
      object->fields["type"] = *first;
    else if (method == "putExtra" && args.size() == 2)
      object->fields[*first] = args[1];
    else
      return Android::Result::Fail(Missing("Method", cls, method));
    // Returns the same object, so calls can be chained as in Java.
    return {handle, ""};
  }
  if (cls == kPrefs) return CallPrefs(method, args);
  if (cls == kWatchdog) {
    if (method == "GetStatistics") return {std::string("stand-in"), ""};
    if (method == "CurrentLoadedScene" || method == "SetHandler" || method == "updateWaitTime" ||
        method == "ReadyToClose" || method == "CancelToClose") {
      return {};
    }
  }
  return Android::Result::Fail(Missing("Method", cls, method));
}

Android::Result AndroidStandIn::Get(const Android::Handle& handle, std::string_view field) {
  auto* object = dynamic_cast<Object*>(handle.get());
  if (!object)
    return Android::Result::Fail("java.lang.NullPointerException: " + std::string(field));
  calls_.push_back(object->className + "." + std::string(field));
  if (object->className == kMemoryInfo && (field == "availMem" || field == "totalMem")) {
    auto it = object->fields.find(std::string(field));
    // A memory info that getMemoryInfo has not filled yet reads as 0, typed as int64_t like the
    // filled figures.
    return {it == object->fields.end() ? Android::Value(int64_t{0}) : it->second, ""};
  }
  return Android::Result::Fail(Missing("Field", object->className, field));
}

Android::Result AndroidStandIn::CallPrefs(std::string_view method,
                                          const std::vector<Android::Value>& args) {
  if (method == "clear") {
    prefs_.clear();
    return {};
  }
  // Nothing to do, as writes reach prefs_ at once.
  if (method == "apply") return {};
  // The methods from here on take the key first; clear and apply have none and so are handled
  // before this.
  const std::string* key = Arg<std::string>(args, 0);
  if (!key) return Android::Result::Fail("java.lang.NullPointerException: key");
  auto it = prefs_.find(*key);
  if (method == "contains") return {it != prefs_.end(), ""};
  if (method == "remove") {
    if (it != prefs_.end()) prefs_.erase(it);
    return {};
  }
  if (args.size() != 2) return Android::Result::Fail(Missing("Method", kPrefs, method));
  // The parameter only carries the type. The default must have exactly that type, but a stored
  // value of another type counts as absent: after putInt of 3, getString on that key returns the
  // default.
  auto read = [&](auto absent) -> Android::Result {
    using T = decltype(absent);
    const T* fallback = std::get_if<T>(&args[1]);
    if (!fallback) return Android::Result::Fail("java.lang.ClassCastException: default");
    const T* held = it == prefs_.end() ? nullptr : std::get_if<T>(&it->second);
    return {held ? *held : *fallback, ""};
  };
  auto write = [&](auto kind) -> Android::Result {
    using T = decltype(kind);
    const T* value = std::get_if<T>(&args[1]);
    if (!value) return Android::Result::Fail("java.lang.ClassCastException: value");
    // Replaces the earlier value even when its type was different.
    prefs_[*key] = *value;
    return {};
  };
  if (method == "getString") return read(std::string());
  if (method == "getInt") return read(int32_t{});
  if (method == "getFloat") return read(float{});
  if (method == "putString") return write(std::string());
  if (method == "putInt") return write(int32_t{});
  if (method == "putFloat") return write(float{});
  return Android::Result::Fail(Missing("Method", kPrefs, method));
}

}  // namespace kl::sim
