#pragma once
// The remote parameters by name, with compiled defaults until (and unless) the remote service
// answers. One persistent manager per process; listeners hear each completed load. Main thread,
// except AddListener/RemoveListener, which are safe from any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/statics.h"
#include "services/remote/RemoteConfigParameter.h"

namespace Halvane::RemoteData {

namespace Adapters {
class FirebaseRemoteAdapter;
}

using RemoteConfigLoadedAction = std::function<void()>;

class RemoteConfigManager : public kl::Component {
  KL_TYPE(RemoteConfigManager)
 public:
  static constexpr int64_t DefaultLongParameter = 1;
  static constexpr double DefaultDoubleParameter = 1.0;
  static inline const std::string DefaultStringParameter;

  static inline kl::Static<RemoteConfigManager*> sInstance{nullptr};
  // The listeners, called on the main thread after each completed load.
  static inline kl::Static<kl::Event<>> onRemoteConfigLoaded;

  bool IsLoaded() const { return isLoaded_; }

  // The table, in the order it is built and walked; the maps point into it.
  std::vector<RemoteConfigParameter> defaultParameters;
  std::map<RemoteConfigParameterName, RemoteConfigParameter*> remoteConfigParameters;
  std::map<std::string, std::string> defaultValues;  ///< key -> default, handed to the client
  std::shared_ptr<Adapters::FirebaseRemoteAdapter> configLoader;
  bool isAwakeDone = false;

  RemoteConfigManager();
  ~RemoteConfigManager() override;

  // The manager: the recorded one, one found in the loaded scenes, or a new persistent object
  // "RemoteConfigManager"; its set-up has run.
  static RemoteConfigManager* Instance();

  int64_t GetLongValue(RemoteConfigParameterName name) const;
  double GetDoubleValue(RemoteConfigParameterName name) const;
  std::string GetStringValue(RemoteConfigParameterName name) const;
  bool GetBoolValue(RemoteConfigParameterName name) const;
  // Whether an on/off switch is on: only the exact text "Yes" is (the gates of the ad formats
  // and of the menu's cross-promotion).
  bool IsOn(RemoteConfigParameterName name) const { return GetStringValue(name) == "Yes"; }
  // The parameter of that name, or nullptr.
  RemoteConfigParameter* GetParameter(RemoteConfigParameterName name) const;

  // Subscribes `action` under `key`; calls it at once when loading has already completed.
  void AddListener(const void* key, RemoteConfigLoadedAction action);
  template <class C>
  void AddListener(C* owner, void (C::*method)()) {
    AddListener(owner, [owner, method] { (owner->*method)(); });
  }
  void RemoveListener(const void* key);

  // The adapter's completion callback.
  void OnRemoteConfigLoaded();
  void InitDefaultgParameters();

  void Awake() override { SetUp(); }
  void OnDestroy() override;

  static void Describe(kl::TypeBuilder<RemoteConfigManager>& t) { (void)t; }

 private:
  void SetUp();
  bool isLoaded_ = false;
};

}  // namespace Halvane::RemoteData
