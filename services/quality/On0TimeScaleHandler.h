#pragma once
// Runs queued actions on the main thread, as soon as possible or after a delay on the unscaled
// clock, so they also run while the time scale is 0 (paused game, full-screen ad). Any thread
// may queue; this is how worker-thread completions hand work back to the main loop. The queue's
// lock is the only lock of the game.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"

namespace Halvane::Quality {

struct TimeScaleHandlerData {
  // Moment (unscaled seconds since start) the action becomes due; -1 until the first per-frame
  // pass that sees the entry fixes it.
  float inisialTime = -1;
  // Wait counted from that first pass: -1 stands for a delay of 0, -10 for "as soon as possible".
  float remainingTime = -10;
  std::function<void()> action;  ///< cleared once it has run

  TimeScaleHandlerData() = default;
  TimeScaleHandlerData(float waitBeforeAction, std::function<void()> act)
      : remainingTime(waitBeforeAction == 0 ? -1.0f : waitBeforeAction), action(std::move(act)) {}
};

class On0TimeScaleHandler : public kl::Component {
  KL_TYPE(On0TimeScaleHandler)

  // The single handler (set by the set-up).
  static inline kl::Static<std::atomic<On0TimeScaleHandler*>> sInstance{nullptr};
  // The set-up has run in this process.
  static inline kl::Static<bool> isAwakeDone{false};

  // The queue, in order of arrival (guarded by the queue's lock).
  std::vector<std::shared_ptr<TimeScaleHandlerData>> runnables;
  int updI = 0;                                  ///< the per-frame pass's position
  int runableSize = 0;                           ///< the queue length it works against
  std::shared_ptr<TimeScaleHandlerData> objUpd;  ///< the entry being examined

  // The handler; on the main thread, found in the loaded scenes or created (a persistent object
  // named "On0TimeScaleHandler") when none is recorded. From another thread only the recorded
  // handler is returned (nullptr, with an error log line, when there is none yet).
  static On0TimeScaleHandler* Instance();

  // Queues `action` to run `delay` seconds of real time after the handler first sees it; a delay
  // of 0 runs it on the next frame. Any thread.
  void Run(float delay, std::function<void()> action);
  // Queues `action` for the next per-frame pass. Any thread.
  void Run(std::function<void()> action);
  // Appends a prepared entry under the queue's lock. Any thread.
  void Run(TimeScaleHandlerData data);
  void Deactivate() {}

  void Awake() override { SetUp(); }
  void Update() override;
  void OnDestroy() override;

  static void Describe(kl::TypeBuilder<On0TimeScaleHandler>& t) {
    t.Op("Deactivate", &On0TimeScaleHandler::Deactivate);
  }

 private:
  void SetUp();

  std::mutex lock_;
};

}  // namespace Halvane::Quality
