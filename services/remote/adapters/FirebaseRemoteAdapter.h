#pragma once
// Loads the remote parameters through the cloud's remote-configuration client: hands it the
// defaults once the cloud start-up is ready, fetches (cache expiration 1 minute), activates, and
// reports completion on the main thread; a time-out (35 s, 10 s when memory is critical) reports
// it too if the fetch is slow, so nothing waits on the network for long.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/remote/RemoteConfigParameter.h"

namespace Halvane::RemoteData::Adapters {

class FirebaseRemoteAdapter : public std::enable_shared_from_this<FirebaseRemoteAdapter> {
 public:
  static constexpr float kTimeout = 35.0f;          ///< real seconds before loading counts done
  static constexpr float kCriticalTimeout = 10.0f;  ///< the same when memory is critical

  bool isInisialized = false;
  // The completion callback: read and cleared on the main thread only.
  std::function<void()> onRemoteConfigLoaded;
  std::map<std::string, std::string> defaultValues;

  // Begins loading. Main thread.
  void StartLoadRemoteConfig(const std::map<std::string, std::string>& defaults,
                             std::function<void()> onLoaded);
  void InitializeFirebase();
  void InitializeFirebase(const std::map<std::string, std::string>& defaults);
  void FetchData();
  // Copies the client's values into the table, in table order. Main thread.
  void ReadConfig(std::vector<RemoteConfigParameter>& parameters);

  // Replaces "," by ".", trims, and parses a number the way invariant-culture rules read it.
  static bool InvariantParseDouble(std::string text, double& value);
  // Diagnostic sink: the text is dropped.
  static void log(std::string_view text) { (void)text; }

 private:
  // Worker thread: classifies the finished fetch and hands delivery to the main thread.
  static void FetchComplete(std::weak_ptr<FirebaseRemoteAdapter> adapter);
  void Timeout();
  void Deliver();
};

}  // namespace Halvane::RemoteData::Adapters
