#pragma once
// The offline adapter, for builds without the cloud service: loading completes at once from the
// defaults, each converted to its parameter's type. Main thread.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/remote/RemoteConfigParameter.h"

namespace Halvane::RemoteData::Adapters {

class EmptyRemoteAdapter {
 public:
  std::function<void()> onRemoteConfigLoaded;

  void StartLoadRemoteConfig(const std::map<std::string, std::string>& defaultValues,
                             std::function<void()> onLoaded);
  void OnRemoteDataLoaded(bool isCached);
  // Converts each value to its parameter's type; a value that does not convert stays as it is.
  void ReadConfig(std::vector<RemoteConfigParameter>& parameters);
};

}  // namespace Halvane::RemoteData::Adapters
