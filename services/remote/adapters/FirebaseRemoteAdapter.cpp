/*
 * Loads remote values in steps: wait for the cloud service, set defaults, fetch, activate, then
 * queue the delivery on the main loop. A timer started alongside can report completion earlier, so
 * a slow fetch doesn't hold up the listeners. The completion callback leads the manager back into
 * ReadConfig(), which copies the client's values into the table. Deferred steps hold weak
 * references and do nothing once the adapter is gone.
 */
#include "services/remote/adapters/FirebaseRemoteAdapter.h"

#include <chrono>
#include <ctime>

#include "platform/cloud.h"
#include "platform/log.h"
#include "services/cloud/FirebaseInitializer.h"
#include "services/quality/MemoryAdvisor.h"
#include "services/quality/On0TimeScaleHandler.h"
#include "services/text/NumberText.h"

namespace Halvane::RemoteData::Adapters {

using Halvane::Quality::On0TimeScaleHandler;

// The adapter must be owned by a shared_ptr, as the manager's is; otherwise weak_from_this() is
// empty and the deferred steps silently do nothing.
void FirebaseRemoteAdapter::StartLoadRemoteConfig(
    const std::map<std::string, std::string>& defaults, std::function<void()> onLoaded) {
  onRemoteConfigLoaded = std::move(onLoaded);
  // Copied because initialization may come later through the event, when the caller's map can no
  // longer be relied on.
  defaultValues = defaults;
  FirebaseInitializer* cloud = FirebaseInitializer::Instance();
  if (cloud && cloud->isInitialized()) {
    InitializeFirebase(defaultValues);
  } else {
    std::weak_ptr<FirebaseRemoteAdapter> self = weak_from_this();
    FirebaseInitializer::OnFirebaseInitialize->Subscribe(this, [self] {
      if (auto a = self.lock()) a->InitializeFirebase();
    });
  }
  Quality::MemoryAdvisor* advisor = Quality::MemoryAdvisor::Instance();
  // Measures afresh so that the choice between the two timeouts rests on the current memory state.
  advisor->calculateForAndroid();
  const float delay =
      advisor->memoryState == Quality::MemoryState::Critical ? kCriticalTimeout : kTimeout;
  std::weak_ptr<FirebaseRemoteAdapter> self = weak_from_this();
  On0TimeScaleHandler::Instance()->Run(delay, [self] {
    if (auto a = self.lock()) a->Timeout();
  });
}

// Does nothing once Deliver() has cleared the callback, or while the cloud service is not
// initialized. The callback is kept here, so a fetch that finishes after the timeout still reports
// its values in a second call.
void FirebaseRemoteAdapter::Timeout() {
  FirebaseInitializer* cloud = *FirebaseInitializer::sInstance;
  if (onRemoteConfigLoaded && cloud && cloud->isInitialized()) {
    log("remote not loaded");
    onRemoteConfigLoaded();
  }
}

void FirebaseRemoteAdapter::InitializeFirebase() {
  InitializeFirebase(defaultValues);
}

void FirebaseRemoteAdapter::InitializeFirebase(const std::map<std::string, std::string>& defaults) {
  isInisialized = true;
  if (kl::Cloud::RemoteConfigClient* client = kl::Cloud::Installed().remoteConfig) {
    client->SetDefaults(defaults);
  }
  FetchData();
}

void FirebaseRemoteAdapter::FetchData() {
  kl::Cloud::RemoteConfigClient* client = kl::Cloud::Installed().remoteConfig;
  if (!client) {
    kl::Log::Error("FirebaseRemoteAdapter: no remote-configuration client to fetch from");
    // No fetch means no Deliver(), so only the timeout can complete this load, and ReadConfig()
    // then leaves the compiled defaults in place.
    return;
  }
  std::weak_ptr<FirebaseRemoteAdapter> self = weak_from_this();
  client->Fetch(std::chrono::minutes(1),
                [client, self] { client->Activate([self] { FetchComplete(self); }); });
}

// Static and given a weak reference, so it can run after the adapter is destroyed. The status only
// selects a log line: a failed or throttled fetch is delivered too, and the load still completes.
void FirebaseRemoteAdapter::FetchComplete(std::weak_ptr<FirebaseRemoteAdapter> adapter) {
  using kl::Cloud::FetchFailureReason;
  using kl::Cloud::LastFetchStatus;
  if (kl::Cloud::RemoteConfigClient* client = kl::Cloud::Installed().remoteConfig) {
    kl::Cloud::FetchInfo info = client->Info();
    if (info.status == LastFetchStatus::Success) {
      log("aaa Remote data loaded and ready.");
    } else if (info.status == LastFetchStatus::Pending) {
      log("aaa Latest Fetch call still pending.");
    } else if (info.status == LastFetchStatus::Failure) {
      if (info.reason == FetchFailureReason::Error) {
        log("aaa Fetch failed for unknown reason");
      } else if (info.reason == FetchFailureReason::Throttled) {
        std::time_t t = std::chrono::system_clock::to_time_t(info.throttledEndTime);
        log("aaa Fetch throttled until " + std::string(std::ctime(&t)));
      }
    }
  }
  if (On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance()) {
    // Delivery goes through the queue because listeners expect the main thread, whichever thread
    // this completion arrives on.
    handler->Run([adapter] {
      if (auto a = adapter.lock()) a->Deliver();
    });
  }
}

void FirebaseRemoteAdapter::Deliver() {
  if (!onRemoteConfigLoaded) return;
  // Cleared after the call, as the call may read the table through this adapter.
  std::function<void()> callback = onRemoteConfigLoaded;
  callback();
  onRemoteConfigLoaded = nullptr;
}

// Before InitializeFirebase() has run, or without a client, the table keeps what it holds.
// Otherwise each entry is asked for by its key and stored as its declared type; one that doesn't
// parse is logged and keeps its previous value.
void FirebaseRemoteAdapter::ReadConfig(std::vector<RemoteConfigParameter>& parameters) {
  if (!isInisialized) return;
  kl::Cloud::RemoteConfigClient* client = kl::Cloud::Installed().remoteConfig;
  if (!client) return;
  for (RemoteConfigParameter& p : parameters) {
    kl::Cloud::RemoteValue remote = client->GetValue(p.Key);
    std::string failure;
    switch (p.ParameterType) {
      case RemoteConfigParameterType::String:
        p.Value = remote.text;
        break;
      case RemoteConfigParameterType::Long:
        if (auto v = remote.AsLong()) {
          p.Value = *v;
        } else {
          failure = "not a 64-bit integer";
        }
        break;
      case RemoteConfigParameterType::Boolean:
        if (auto v = remote.AsBool()) {
          p.Value = *v;
        } else {
          failure = "not a boolean";
        }
        break;
      case RemoteConfigParameterType::Double: {
        double v = 0;
        if (InvariantParseDouble(remote.text, v)) {
          p.Value = v;
        } else {
          // Logs its own line and leaves failure empty, so the general message below is not
          // written as well.
          kl::Log::Error("Fail parse " + p.Key);
        }
        break;
      }
    }
    if (!failure.empty()) {
      kl::Log::Error("Remote config error while parsing " + std::string(NameOf(p.ParameterName)) +
                     "," + " with value: " + remote.text + " to type " +
                     std::string(NameOf(p.ParameterType)) + " exception:\n" + failure);
    }
  }
}

// Takes the text by value because it edits it. Each comma becomes a decimal point, so "0,3" reads
// as 0.3 and "1,234" as 1.234, never as a thousands group.
bool FirebaseRemoteAdapter::InvariantParseDouble(std::string text, double& value) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return Text::ParseInvariantNumber(Text::Trim(text), value);
}

}  // namespace Halvane::RemoteData::Adapters
