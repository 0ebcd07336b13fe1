/*
 * Answers cloud calls by queueing callbacks on the worker, with a lock around the state that
 * callers and worker jobs share. Remote values move from `served_` through `fetched_` to
 * `active_`: a fetch copies them when it starts, its job stores them on success, and Activate
 * makes them visible to GetValue. Tick supplies the clock that ages the cache, and Poll sends the
 * start-up token through the same path as a scripted one.
 */
#include "sim/cloud_stand_in.h"

#include <cmath>

#include "platform/time.h"

namespace kl::sim {

DependencyCheckStandIn::DependencyCheckStandIn(Worker& worker, const CloudSettings& settings)
    : worker_(worker), delay_(settings.checkDelay), status_(settings.checkStatus) {}

void DependencyCheckStandIn::CheckAndFixDependencies(
    std::function<void(Cloud::DependencyStatus)> done) {
  std::lock_guard guard(lock_);
  ++started_;
  // The status is copied into the job, so a later Set does not alter a check already under way.
  worker_.After(delay_, [done = std::move(done), status = status_] { done(status); });
}

void DependencyCheckStandIn::Set(double delay, Cloud::DependencyStatus status) {
  std::lock_guard guard(lock_);
  delay_ = delay;
  status_ = status;
}

int DependencyCheckStandIn::Started() const {
  std::lock_guard guard(lock_);
  return started_;
}

RemoteConfigStandIn::RemoteConfigStandIn(Worker& worker, const Settings& settings)
    : worker_(worker),
      served_(settings.served),
      fetchDelay_(settings.cloud.fetchDelay),
      outcome_(settings.cloud.fetchOutcome) {}

void RemoteConfigStandIn::SetDefaults(const std::map<std::string, std::string>& defaults) {
  std::lock_guard guard(lock_);
  defaults_ = defaults;
}

// With a last successful fetch started at 10 and an expiration of 60 s, a call at 50 is answered
// from the cache (age 40), while one at 70 is not.
void RemoteConfigStandIn::Fetch(std::chrono::seconds cacheExpiration, std::function<void()> done) {
  std::lock_guard guard(lock_);
  ++fetches_;
  info_.status = Cloud::LastFetchStatus::Pending;
  // Values fetched less than `cacheExpiration` ago are served again without asking the remote
  // service.
  if (lastFetchAt_ && now_ - *lastFetchAt_ < static_cast<double>(cacheExpiration.count())) {
    fetched_ = active_;
    fetchedFresh_ = true;
    info_.status = Cloud::LastFetchStatus::Success;
    worker_.After(0, std::move(done));
    return;
  }
  // The cache's age counts from here, not from completion: a fetch started at 10 that takes 2 s
  // still expires at 70 for a 60 s expiration.
  const double startedAt = now_;
  const FetchOutcome outcome = outcome_;
  const auto throttledUntil =
      Time::UtcNow() + std::chrono::seconds(static_cast<long long>(kThrottleSeconds));
  // A Serve during the delay is seen only by the next fetch.
  std::map<std::string, std::string> snapshot = served_;
  worker_.After(fetchDelay_, [this, outcome, startedAt, throttledUntil,
                              snapshot = std::move(snapshot), done = std::move(done)] {
    {
      std::lock_guard inner(lock_);
      switch (outcome) {
        case FetchOutcome::Success:
          fetched_ = snapshot;
          fetchedFresh_ = true;
          lastFetchAt_ = startedAt;
          info_ = {Cloud::LastFetchStatus::Success, Cloud::FetchFailureReason::Invalid, {}};
          break;
        // `fetched_` and `lastFetchAt_` stay as they were, so a failed fetch does not renew the
        // cache.
        case FetchOutcome::Failure:
          info_ = {Cloud::LastFetchStatus::Failure, Cloud::FetchFailureReason::Error, {}};
          break;
        case FetchOutcome::Throttled:
          info_ = {Cloud::LastFetchStatus::Failure, Cloud::FetchFailureReason::Throttled,
                   throttledUntil};
          break;
      }
    }
    // Called after the inner lock is released, because the callback may call Activate or GetValue,
    // which take the same non-recursive mutex.
    done();
  });
}

// Without a fresh fetch the active values stay, and `done` is still called.
void RemoteConfigStandIn::Activate(std::function<void()> done) {
  {
    std::lock_guard guard(lock_);
    if (fetchedFresh_) {
      active_ = fetched_;
      fetchedFresh_ = false;
    }
  }
  worker_.After(0, std::move(done));
}

Cloud::RemoteValue RemoteConfigStandIn::GetValue(std::string_view key) const {
  std::lock_guard guard(lock_);
  const std::string k(key);
  if (auto it = active_.find(k); it != active_.end()) return {it->second};
  if (auto it = defaults_.find(k); it != defaults_.end()) return {it->second};
  return {};
}

Cloud::FetchInfo RemoteConfigStandIn::Info() const {
  std::lock_guard guard(lock_);
  return info_;
}

void RemoteConfigStandIn::Serve(const std::string& key, const std::string& value) {
  std::lock_guard guard(lock_);
  served_[key] = value;
}

void RemoteConfigStandIn::SetFetch(double delay, FetchOutcome outcome) {
  std::lock_guard guard(lock_);
  fetchDelay_ = delay;
  outcome_ = outcome;
}

void RemoteConfigStandIn::SetFetchOutcome(FetchOutcome outcome) {
  std::lock_guard guard(lock_);
  outcome_ = outcome;
}

int RemoteConfigStandIn::Fetches() const {
  std::lock_guard guard(lock_);
  return fetches_;
}

void RemoteConfigStandIn::Tick(double now) {
  std::lock_guard guard(lock_);
  now_ = now;
}

MessagingStandIn::MessagingStandIn(Worker& worker, std::string token)
    : worker_(worker), startToken_(std::move(token)) {}

void MessagingStandIn::Push(Cloud::PushMessage message) {
  worker_.After(0, [this, message = std::move(message)] { messages_.Raise(message); });
}

void MessagingStandIn::PushToken(std::string token) {
  worker_.After(0, [this, token = std::move(token)] { tokens_.Raise(token); });
}

// `startTokenSent_` is set only once every condition holds, so Poll tries again each frame until
// then and sends the token once.
void MessagingStandIn::Poll() {
  if (startTokenSent_ || !tokenOnInit_ || startToken_.empty() || !tokens_.HasListeners()) return;
  startTokenSent_ = true;
  PushToken(startToken_);
}

}  // namespace kl::sim
