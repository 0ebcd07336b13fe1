/*
 * Builds a table of default parameters, indexes it by name and starts one asynchronous load
 * through the adapter. When the adapter reports back, the table is overwritten in place and the
 * listeners are raised. Typed reads look at whatever the table holds at that moment, so they work
 * before, during and after a load.
 */
#include "services/remote/RemoteConfigManager.h"

#include "platform/scene.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"

namespace Halvane::RemoteData {

KL_REGISTER(RemoteConfigManager);

namespace {
RemoteConfigParameter Text(RemoteConfigParameterName name, std::string key, std::string value) {
  return {std::move(key), std::move(value), name, RemoteConfigParameterType::String};
}
}  // namespace

RemoteConfigManager::RemoteConfigManager() {
  using N = RemoteConfigParameterName;
  // The key is what the service is asked for and may differ from the name: RemoteSmallBannerLeft
  // is stored under "RemoteBanner". Each default is held as text, which InitDefaultgParameters()
  // relies on.
  defaultParameters = {
      Text(N::MemAdvisorMB, "MemAdvisorMB", "0.2,400,0.3,500"),
      Text(N::AdvisorSDKs, "AdvisorSDKs", "33,32,31,30,29,28,27,26,25,24,23,22"),
      Text(N::RemoteSmallBannerLeft, "RemoteBanner", "Yes"),
      Text(N::RemoteSmallBannerRight, "RemoteBannerMid", "Yes"),
      Text(N::RemoteRecBanner, "RemoteRec", "Yes"),
      Text(N::RemoteInterstital, "RemoteInterstital", "Yes"),
      Text(N::CustomAds, "CustomAds", "Yes"),
      Text(N::adMobAppOpen, "adMobAppOpen", "Yes"),
      Text(N::RemoteLevelInterstital, "RemoteLevelInterstital", "Yes"),
  };
}

RemoteConfigManager::~RemoteConfigManager() = default;

RemoteConfigManager* RemoteConfigManager::Instance() {
  RemoteConfigManager* m = *sInstance;
  if (!m) {
    m = kl::FindObjectOfType<RemoteConfigManager>(true);
    if (!m) {
      auto* g = kl::GameObject::Create("RemoteConfigManager");
      kl::DontDestroyOnLoad(g);
      m = g->AddComponent<RemoteConfigManager>();
    }
  }
  m->SetUp();
  return m;
}

// Runs from Awake() and again on each Instance() call, so everything after the isAwakeDone test
// happens once per manager.
void RemoteConfigManager::SetUp() {
  RemoteConfigManager* recorded = *sInstance;
  if (recorded && recorded != this) {
    kl::Destroy(&gameObject());
    return;
  }
  kl::DontDestroyOnLoad(&gameObject());
  if (isAwakeDone) return;
  // The flag and the record are set before loading starts, so a nested Instance() call during the
  // load gets this manager and doesn't start a second one.
  isAwakeDone = true;
  sInstance = this;
  InitDefaultgParameters();
  configLoader = std::make_shared<Adapters::FirebaseRemoteAdapter>();
  configLoader->StartLoadRemoteConfig(defaultValues, [this] { OnRemoteConfigLoaded(); });
}

void RemoteConfigManager::OnDestroy() {
  if (*sInstance == this) sInstance = nullptr;
}

void RemoteConfigManager::InitDefaultgParameters() {
  remoteConfigParameters.clear();
  defaultValues.clear();
  for (RemoteConfigParameter& p : defaultParameters) {
    // The map stores addresses of vector elements, so adding or removing table entries afterwards
    // would leave them dangling; run this again after such a change. std::get throws if a value no
    // longer holds text.
    remoteConfigParameters[p.ParameterName] = &p;
    defaultValues[p.Key] = std::get<std::string>(p.Value);
  }
}

RemoteConfigParameter* RemoteConfigManager::GetParameter(RemoteConfigParameterName name) const {
  auto it = remoteConfigParameters.find(name);
  return it == remoteConfigParameters.end() ? nullptr : it->second;
}

namespace {
// Tests the held type exactly and converts nothing. GetLongValue() on MemAdvisorMB, which holds
// text, gives the fallback 1, and GetBoolValue() on CustomAds gives false although its text is
// "Yes".
template <class T>
T Held(const RemoteConfigParameter* p, T fallback) {
  if (!p) return fallback;
  const T* v = std::get_if<T>(&p->Value);
  return v ? *v : fallback;
}
}  // namespace

int64_t RemoteConfigManager::GetLongValue(RemoteConfigParameterName name) const {
  return Held<int64_t>(GetParameter(name), DefaultLongParameter);
}
double RemoteConfigManager::GetDoubleValue(RemoteConfigParameterName name) const {
  return Held<double>(GetParameter(name), DefaultDoubleParameter);
}
std::string RemoteConfigManager::GetStringValue(RemoteConfigParameterName name) const {
  return Held<std::string>(GetParameter(name), DefaultStringParameter);
}
bool RemoteConfigManager::GetBoolValue(RemoteConfigParameterName name) const {
  return Held<bool>(GetParameter(name), false);
}

void RemoteConfigManager::AddListener(const void* key, RemoteConfigLoadedAction action) {
  if (!action) return;
  onRemoteConfigLoaded->Subscribe(key, action);
  // A late listener is called now and also stays subscribed, so it hears later loads too.
  if (isLoaded_) action();
}

void RemoteConfigManager::RemoveListener(const void* key) {
  if (onRemoteConfigLoaded->HasListeners()) onRemoteConfigLoaded->Unsubscribe(key);
}

// Can run twice for one start, once from the adapter's timeout and once when the fetch completes,
// so listeners must tolerate a repeat. Values are read before the flag is set and the event
// raised, so listeners see the updated table.
void RemoteConfigManager::OnRemoteConfigLoaded() {
  configLoader->ReadConfig(defaultParameters);
  isLoaded_ = true;
  onRemoteConfigLoaded->Raise();
}

}  // namespace Halvane::RemoteData
