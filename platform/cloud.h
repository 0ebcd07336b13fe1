#pragma once
// The cloud platform's client: its dependency check, its remote-configuration client and its
// messaging client. A mobile port implements these over the platform's own library; the desktop
// installs stand-ins. Completions arrive on the client's worker threads: callers hand them to the
// main loop themselves (through the hand-over queue).
#include <charconv>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/event.h"

namespace kl::Cloud {

// Outcome of the dependency check. 0 is ready; every other value is a reason it is not.
enum class DependencyStatus : int32_t { Available = 0, UnavailableOther = 7 };
inline std::string_view DependencyStatusName(DependencyStatus status) {
  return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

class DependencyChecker {
 public:
  virtual ~DependencyChecker() = default;
  // Checks (and where it can, fixes) what the cloud library needs on the device. `done` runs
  // once, on a worker thread, with the outcome; it may never run if the platform never answers.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
};

// What the remote-configuration client holds for one key.
struct RemoteValue {
  std::string text;  ///< the value as text (empty for an unknown key)
  // The whole text as a decimal 64-bit integer; nullopt when it is not one.
  std::optional<int64_t> AsLong() const {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    return v;
  }
  // "true"/"1" and "false"/"0"; nullopt for any other text.
  std::optional<bool> AsBool() const {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return {};
  }
};

enum class LastFetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : int32_t { Invalid = 0, Throttled = 1, Error = 2 };

struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::Pending;
  FetchFailureReason reason = FetchFailureReason::Invalid;
  std::chrono::system_clock::time_point throttledEndTime{};  ///< meaningful when throttled
};

class RemoteConfigClient {
 public:
  virtual ~RemoteConfigClient() = default;
  // Values served for keys the remote service does not know. Applied asynchronously; callers do
  // not wait for it. Main thread.
  virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // Fetches the remote values unless the cached ones are younger than `cacheExpiration`. `done`
  // runs once on a worker thread when the fetch has completed, successfully or not. Any thread.
  virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void()> done) = 0;
  // Makes the last fetched values the active ones; `done` runs once on a worker thread. Any
  // thread.
  virtual void Activate(std::function<void()> done) = 0;
  // The active value of `key` (the default when nothing was activated for it). Any thread.
  virtual RemoteValue GetValue(std::string_view key) const = 0;
  // About the last fetch. Any thread.
  virtual FetchInfo Info() const = 0;
};

// A push message as the messaging client delivers it.
struct PushMessage {
  struct Notification {
    std::string title;
    std::string body;
    std::optional<std::string> androidChannelId;  ///< set when Android parameters came along
  };
  std::optional<Notification> notification;
  std::vector<std::pair<std::string, std::string>> data;  ///< in the order the sender gave
};

class MessagingClient {
 public:
  virtual ~MessagingClient() = default;
  // Raised on the client's own schedule (any thread) for each message and each new token.
  virtual Event<const PushMessage&>& MessageReceived() = 0;
  virtual Event<const std::string&>& TokenReceived() = 0;
  // Whether the client registers for a token when it starts.
  virtual bool TokenRegistrationOnInitEnabled() const = 0;
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
};

// The clients in use (nullptr where none is installed: the cloud is then unreachable and the
// callers fall back to their defaults). Installed by the program at start-up, main thread.
struct Clients {
  DependencyChecker* dependencies = nullptr;
  RemoteConfigClient* remoteConfig = nullptr;
  MessagingClient* messaging = nullptr;
};
inline Clients& Installed() {
  static Clients clients;
  return clients;
}

}  // namespace kl::Cloud
