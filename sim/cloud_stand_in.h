#pragma once
// The cloud client on a desktop: the dependency check, remote configuration served from a local
// document, and messaging fed by scripts. Answers come on the worker thread after their delay
// on the run's clock. Settings may change between frames (main thread); the clients' own
// operations are safe from any thread.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cloud.h"
#include "sim/settings.h"
#include "sim/worker.h"

namespace kl::sim {

class DependencyCheckStandIn : public Cloud::DependencyChecker {
 public:
  DependencyCheckStandIn(Worker& worker, const CloudSettings& settings);
  void CheckAndFixDependencies(std::function<void(Cloud::DependencyStatus)> done) override;
  // How the checks that start from now on complete (a negative delay: never).
  void Set(double delay, Cloud::DependencyStatus status);
  int Started() const;  ///< checks started so far

 private:
  Worker& worker_;
  mutable std::mutex lock_;
  double delay_;
  Cloud::DependencyStatus status_;
  int started_ = 0;
};

class RemoteConfigStandIn : public Cloud::RemoteConfigClient {
 public:
  // How long a throttled client stays throttled (it reports the end moment).
  static constexpr double kThrottleSeconds = 3600;

  RemoteConfigStandIn(Worker& worker, const Settings& settings);

  void SetDefaults(const std::map<std::string, std::string>& defaults) override;
  void Fetch(std::chrono::seconds cacheExpiration, std::function<void()> done) override;
  void Activate(std::function<void()> done) override;
  Cloud::RemoteValue GetValue(std::string_view key) const override;
  Cloud::FetchInfo Info() const override;

  // The served value of `key` (seen by the next fetch). Main thread.
  void Serve(const std::string& key, const std::string& value);
  // How the fetches that start from now on complete (a negative delay: never).
  void SetFetch(double delay, FetchOutcome outcome);
  // How they complete, after the delay already set.
  void SetFetchOutcome(FetchOutcome outcome);
  int Fetches() const;  ///< fetches started so far
  // Main thread, each frame: the run's clock, by which the cache's age is measured.
  void Tick(double now);

 private:
  Worker& worker_;
  mutable std::mutex lock_;
  std::map<std::string, std::string> served_, defaults_, fetched_, active_;
  bool fetchedFresh_ = false;          ///< a successful fetch not activated yet
  std::optional<double> lastFetchAt_;  ///< clock time of the last successful fetch's start
  double fetchDelay_;
  FetchOutcome outcome_;
  Cloud::FetchInfo info_;
  int fetches_ = 0;
  double now_ = 0;  ///< the clock at the last frame (for the cache's age)
};

class MessagingStandIn : public Cloud::MessagingClient {
 public:
  MessagingStandIn(Worker& worker, std::string token);

  Event<const Cloud::PushMessage&>& MessageReceived() override { return messages_; }
  Event<const std::string&>& TokenReceived() override { return tokens_; }
  bool TokenRegistrationOnInitEnabled() const override { return tokenOnInit_; }
  void SetTokenRegistrationOnInitEnabled(bool enabled) override { tokenOnInit_ = enabled; }

  // Delivers a message or a new token on the worker thread, at the end of this frame.
  void Push(Cloud::PushMessage message);
  void PushToken(std::string token);
  // Main thread, each frame: reports the start-up token once someone listens for tokens.
  void Poll();

 private:
  Worker& worker_;
  Event<const Cloud::PushMessage&> messages_;
  Event<const std::string&> tokens_;
  std::atomic<bool> tokenOnInit_{true};
  std::string startToken_;
  bool startTokenSent_ = false;
};

}  // namespace kl::sim
