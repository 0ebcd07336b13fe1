#pragma once
// The bridge to the Android runtime: find Java classes by name, create objects, call static and
// instance methods and read fields. A mobile port implements it over the engine's Java bridge;
// the desktop installs a stand-in that knows the classes the game calls. Main thread.
//
//   Android::Bridge* b = Android::Installed();
//   Android::Result sdk = b->GetStatic("android.os.Build$VERSION", "SDK_INT");
//   if (sdk.ok()) use(sdk.Int());
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kl::Android {

// A Java object held by the bridge (an activity, a runtime, an intent ...). Opaque to callers.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
  virtual const std::string& ClassName() const = 0;
};
using Handle = std::shared_ptr<JavaObject>;

// A value crossing the bridge: nothing (void), a boolean, a Java int, long or float, a string, a
// string array or an object.
using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string,
                           std::vector<std::string>, Handle>;

// What a call returned, or why it failed (no such class, method or field; the call threw).
struct Result {
  Value value;
  std::string error;  ///< empty on success

  bool ok() const { return error.empty(); }
  static Result Fail(std::string why) { return {{}, std::move(why)}; }
  int32_t Int() const { return Get<int32_t>(); }
  int64_t Long() const { return Get<int64_t>(); }
  float Float() const { return Get<float>(); }
  std::string Text() const { return Get<std::string>(); }
  Handle Object() const { return Get<Handle>(); }

 private:
  template <class T>
  T Get() const {
    const T* v = std::get_if<T>(&value);
    return v ? *v : T{};
  }
};

class Bridge {
 public:
  virtual ~Bridge() = default;
  // Calls a static method of a class (by its full name, "java.lang.Runtime").
  virtual Result CallStatic(std::string_view className, std::string_view method,
                            const std::vector<Value>& args = {}) = 0;
  // Reads a static field of a class.
  virtual Result GetStatic(std::string_view className, std::string_view field) = 0;
  // Creates an object of a class with a constructor taking `args`.
  virtual Result New(std::string_view className, const std::vector<Value>& args = {}) = 0;
  // Calls a method of an object.
  virtual Result Call(const Handle& object, std::string_view method,
                      const std::vector<Value>& args = {}) = 0;
  // Reads a field of an object.
  virtual Result Get(const Handle& object, std::string_view field) = 0;
};

// The bridge in use; nullptr off Android when no stand-in is installed (every caller then
// treats the runtime as absent). Installed by the program at start-up.
inline Bridge*& Installed() {
  static Bridge* bridge = nullptr;
  return bridge;
}

// The engine's Android player class, whose static "currentActivity" is the running activity.
inline constexpr std::string_view kPlayerClass = "com.knucklelane.engine.Player";

}  // namespace kl::Android
