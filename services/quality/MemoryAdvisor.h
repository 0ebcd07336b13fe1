#pragma once
// Measures the process heap and the system's available memory through the Android runtime and
// classifies them into OK, approaching the limit and critical; subscribers hear each change. The
// thresholds and the API levels on which it measures at all are remote parameters. Measures only
// when asked. Main thread; subscribing is safe from any thread.
#include <cstdint>
#include <vector>

#include "platform/android.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/statics.h"
#include "services/quality/MemoryState.h"

namespace Halvane::Quality {

// (new state, available system memory in bytes or -1)
using MemoryStateChanged = kl::Event<MemoryState, int64_t>;

class MemoryAdvisor : public kl::Component {
  KL_TYPE(MemoryAdvisor)
 public:
  static constexpr const char* MemAdvisorMB = "0.2,400,0.3,500";
  static constexpr const char* ADVISOR_SDKs = "33,32,31,30,29,28,27,26,25,24,23,22";

  std::vector<int32_t> advisorSDKs{33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22};
  double criticalHeap = 0.2;        ///< share of the heap left below which memory is critical
  int64_t criticalRamMB = 400;      ///< MiB available below which memory is critical
  double nearCriticalHeap = 0.3;    ///< share of the heap left below which it is approaching
  int64_t nearCriticalRamMB = 500;  ///< MiB available below which it is approaching

  static inline kl::Static<MemoryAdvisor*> sInstance{nullptr};
  MemoryState memoryState = MemoryState::OK;
  static inline kl::Static<MemoryStateChanged> onMemoryStateChanged;
  bool isAwakeDone = false;

  // Android handles, created once on a supported API level.
  kl::Android::Handle objRuntime;
  kl::Android::Handle currentActivity;
  kl::Android::Handle systemService;
  kl::Android::Handle memoryInfo;
  int32_t sdkVer = -1;  ///< the device's API level; -1 until read

  // The advisor: the recorded one, one in the loaded scenes, or a new persistent object
  // "MemoryAdvisor"; its set-up has run.
  static MemoryAdvisor* Instance();

  void calculateForAndroid();
  void CalculateMemoryState() { calculateForAndroid(); }
  MemoryState GetMemoryState(bool recalculate);
  static void AddOnMemoryStateChanged(const void* key, MemoryStateChanged::Callback callback);
  static void RemoveOnMemoryStateChanged(const void* key);
  void assignValues();
  bool isSDKMatched(int32_t sdk) const;
  void OnRemoteConfigLoad();

  void Awake() override { SetUp(); }
  void Start() override;
  void OnDestroy() override;

  static void Describe(kl::TypeBuilder<MemoryAdvisor>& t) {
    t.Field("advisorSDKs", &MemoryAdvisor::advisorSDKs)
        .Field("memoryState", &MemoryAdvisor::memoryState)
        .Field("sdkVer", &MemoryAdvisor::sdkVer)
        .Op("CalculateMemoryState", &MemoryAdvisor::CalculateMemoryState);
  }

 private:
  void SetUp();
  // Creates the cached handles; false (with an error log line) when the runtime refuses.
  bool CreateHandles(kl::Android::Bridge& bridge);
};

}  // namespace Halvane::Quality
