/*
 * Rates the device's memory as OK, approaching its limit or critical, and tells listeners when the
 * rating changes. SetUp reads the API levels and thresholds from remote configuration; Start takes
 * a first measurement, and the first configuration load reads the values again and measures anew.
 * A measurement runs only on a listed API level, with Android handles that are created once and
 * kept. The last rating stays in memoryState, so callers can read it without measuring.
 */
#include "services/quality/MemoryAdvisor.h"

#include <string>

#include "platform/log.h"
#include "platform/scene.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/text/NumberText.h"

namespace Halvane::Quality {

KL_REGISTER(MemoryAdvisor);

using Halvane::RemoteData::RemoteConfigManager;
using Halvane::RemoteData::RemoteConfigParameterName;

namespace {
constexpr int64_t kMiB = 1048576;

// Empty parts are kept, so positions stay meaningful: "29,,30" gives three parts, the middle one
// empty. The result has at least one part.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

// A decimal with "." as its point: no exponent, no currency, just what a threshold is written as.
bool ParseDecimal(std::string_view text, double& value) {
  // Trimmed first, because a space is not among the characters accepted below: " 0.15 " passes,
  // "1e3" does not.
  text = Text::Trim(text);
  if (text.find_first_not_of("+-.0123456789") != std::string_view::npos) return false;
  return Text::ParseInvariantNumber(text, value);
}
}  // namespace

MemoryAdvisor* MemoryAdvisor::Instance() {
  MemoryAdvisor* a = *sInstance;
  if (!a) {
    a = kl::FindObjectOfType<MemoryAdvisor>(true);
    if (!a) {
      auto* g = kl::GameObject::Create("MemoryAdvisor");
      kl::DontDestroyOnLoad(g);
      a = g->AddComponent<MemoryAdvisor>();
    }
  }
  // Run even for an instance found in the scene, whose Awake may not have run yet; isAwakeDone
  // makes a repeat harmless.
  a->SetUp();
  return a;
}

void MemoryAdvisor::SetUp() {
  MemoryAdvisor* recorded = *sInstance;
  // A duplicate removes its own object and leaves the recorded instance's thresholds and state as
  // they are.
  if (recorded && recorded != this) {
    kl::Destroy(&gameObject());
    return;
  }
  if (isAwakeDone) return;
  sInstance = this;
  isAwakeDone = true;
  kl::DontDestroyOnLoad(&gameObject());
  assignValues();
}

void MemoryAdvisor::OnDestroy() {
  if (*sInstance == this) sInstance = nullptr;
  // Goes through the recorded manager and tests it for null, rather than asking Instance() for one
  // during teardown.
  if (RemoteConfigManager* m = *RemoteConfigManager::sInstance) m->RemoveListener(this);
}

void MemoryAdvisor::Start() {
  RemoteConfigManager::Instance()->AddListener(this, &MemoryAdvisor::OnRemoteConfigLoad);
  calculateForAndroid();
}

void MemoryAdvisor::OnRemoteConfigLoad() {
  // Only the first load is acted on; later ones do not change the thresholds through this
  // listener.
  RemoteConfigManager::Instance()->RemoveListener(this);
  assignValues();
  calculateForAndroid();
}

void MemoryAdvisor::assignValues() {
  RemoteConfigManager* remote = RemoteConfigManager::Instance();
  const std::string sdks = remote->GetStringValue(RemoteConfigParameterName::AdvisorSDKs);
  // Collected in a local list, so one bad entry leaves advisorSDKs untouched. The return on that
  // entry also skips the thresholds below.
  std::vector<int32_t> levels;
  for (std::string_view part : Split(sdks)) {
    int32_t level = 0;
    if (!Text::ParseInt(part, level)) {
      kl::Log::Error("MemoryAdvisor: the API levels \"" + sdks + "\" hold \"" + std::string(part) +
                     "\", which is not a whole number; keeping the old list");
      return;
    }
    levels.push_back(level);
  }
  advisorSDKs = std::move(levels);

  const std::string limits = remote->GetStringValue(RemoteConfigParameterName::MemAdvisorMB);
  std::vector<std::string_view> parts = Split(limits);
  // The thresholds are applied one by one, in the order critical heap, critical RAM, near-critical
  // heap, near-critical RAM. With "0.1,150,x,300" the first two are taken, part 2 is reported, and
  // both near-critical values stay as they were, although part 3 is a number.
  auto fail = [&](size_t i) {
    kl::Log::Error("MemoryAdvisor: the thresholds \"" + limits + "\" have no number at part " +
                   std::to_string(i) + "; the thresholds from there on keep their old values");
  };
  double heap = 0;
  int64_t mb = 0;
  if (parts.size() < 1 || !ParseDecimal(parts[0], heap)) return fail(0);
  criticalHeap = heap;
  if (parts.size() < 2 || !Text::ParseInt(parts[1], mb)) return fail(1);
  criticalRamMB = mb;
  if (parts.size() < 3 || !ParseDecimal(parts[2], heap)) return fail(2);
  nearCriticalHeap = heap;
  if (parts.size() < 4 || !Text::ParseInt(parts[3], mb)) return fail(3);
  nearCriticalRamMB = mb;
}

bool MemoryAdvisor::isSDKMatched(int32_t sdk) const {
  for (int32_t level : advisorSDKs) {
    if (level == sdk) return true;
  }
  return false;
}

// The members are assigned only after all four lookups have succeeded. A failure therefore leaves
// memoryInfo empty, which makes the next calculation try again.
bool MemoryAdvisor::CreateHandles(kl::Android::Bridge& bridge) {
  kl::Android::Result runtime = bridge.CallStatic("java.lang.Runtime", "getRuntime");
  kl::Android::Result activity = bridge.GetStatic(kl::Android::kPlayerClass, "currentActivity");
  kl::Android::Result service =
      activity.ok() ? bridge.Call(activity.Object(), "getSystemService", {std::string("activity")})
                    : activity;
  kl::Android::Result info = bridge.New("android.app.ActivityManager$MemoryInfo");
  for (const kl::Android::Result* r : {&runtime, &activity, &service, &info}) {
    if (!r->ok()) {
      kl::Log::Error("MemoryAdvisor: the Android runtime refused: " + r->error);
      return false;
    }
  }
  objRuntime = runtime.Object();
  currentActivity = activity.Object();
  systemService = service.Object();
  memoryInfo = info.Object();
  return true;
}

void MemoryAdvisor::calculateForAndroid() {
  kl::Android::Bridge* bridge = kl::Android::Installed();
  // memoryInfo doubles as the sign that the handles exist. Until then the API level is read on
  // each call, so a level that a newly loaded list adds gets its handles at that point.
  if (!memoryInfo) {
    kl::Android::Result sdk =
        bridge ? bridge->GetStatic("android.os.Build$VERSION", "SDK_INT") : kl::Android::Result{};
    // -1 marks an API level that could not be read.
    sdkVer = sdk.ok() && bridge ? sdk.Int() : -1;
    if (isSDKMatched(sdkVer) && !CreateHandles(*bridge)) return;
  }
  if (!isSDKMatched(sdkVer)) {
    // On an unlisted API level nothing is measured: an earlier warning is taken back, with -1 in
    // place of the available bytes.
    if (memoryState != MemoryState::OK) onMemoryStateChanged->Raise(MemoryState::OK, -1);
    memoryState = MemoryState::OK;
    return;
  }
  // Must come before the reads of totalMem and availMem, since getMemoryInfo fills in the object
  // those fields are read from.
  kl::Android::Result filled = bridge->Call(systemService, "getMemoryInfo", {memoryInfo});
  kl::Android::Result maxMem = bridge->Call(objRuntime, "maxMemory");
  kl::Android::Result totalMem = bridge->Call(objRuntime, "totalMemory");
  kl::Android::Result freeMem = bridge->Call(objRuntime, "freeMemory");
  kl::Android::Result total = bridge->Get(memoryInfo, "totalMem");
  kl::Android::Result availMem = bridge->Get(memoryInfo, "availMem");
  // One failed reading abandons the measurement: the previous state stays and no listener is
  // called.
  for (const kl::Android::Result* r : {&filled, &maxMem, &totalMem, &freeMem, &total, &availMem}) {
    if (!r->ok()) {
      kl::Log::Error("MemoryAdvisor: could not measure memory: " + r->error);
      return;
    }
  }
  const int64_t maxHeap = maxMem.Long();
  // Java's freeMemory counts only the unused part of the heap reserved so far, so it is subtracted
  // from totalMemory and not from maxMemory.
  const int64_t usedHeap = totalMem.Long() - freeMem.Long();
  const int64_t avail = availMem.Long();
  // The share of the largest possible heap still unused: with 192 MiB used of 256 MiB it is 0.25.
  const double heapFree = 1.0 - static_cast<double>(usedHeap) / static_cast<double>(maxHeap);
  // Integer division rounds down, so 199.9 MiB counts as 199 and is below a threshold of 200.
  const int64_t availMB = avail / kMiB;
  MemoryState state = MemoryState::OK;
  // The middle test needs no threshold: the heap could still grow by more than the device has
  // available. With a 512 MiB limit, 112 MiB used and 300 MiB available, the remaining 400 MiB
  // exceeds 300 MiB and the state is Critical. This case is tested first, so it wins over the
  // milder one.
  if (heapFree < criticalHeap || maxHeap - usedHeap > avail || availMB < criticalRamMB) {
    state = MemoryState::Critical;
  } else if (heapFree < nearCriticalHeap || availMB < nearCriticalRamMB) {
    state = MemoryState::ApproachingLimit;
  }
  // Raised before the field is updated, so a listener that calls GetMemoryState(false) from its
  // callback still gets the previous state; the new one is its argument.
  if (state != memoryState) onMemoryStateChanged->Raise(state, avail);
  memoryState = state;
}

MemoryState MemoryAdvisor::GetMemoryState(bool recalculate) {
  // A recalculation can call the listeners before this returns; without it the last rating is
  // returned and Android is not asked.
  if (recalculate) calculateForAndroid();
  return memoryState;
}

void MemoryAdvisor::AddOnMemoryStateChanged(const void* key,
                                            MemoryStateChanged::Callback callback) {
  onMemoryStateChanged->Subscribe(key, std::move(callback));
}

void MemoryAdvisor::RemoveOnMemoryStateChanged(const void* key) {
  onMemoryStateChanged->Unsubscribe(key);
}

}  // namespace Halvane::Quality
