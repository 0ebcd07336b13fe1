// Sample: delayed and repeating operations. On Start it schedules Fire after `delay` seconds and
// Tick every `repeatRate` seconds from `repeatDelay` on, and records the frame and game time at
// which each ran, so a scenario can check them to the frame.
#include "platform/component.h"
#include "platform/time.h"

namespace kl::samples {

class InvokeSample : public Component {
  KL_TYPE(InvokeSample)
 public:
  float delay = 0.5f;         ///< seconds of game time from Start to Fire
  float repeatDelay = 0.25f;  ///< seconds of game time from Start to the first Tick
  float repeatRate = 0.5f;    ///< seconds of game time between Ticks
  int firedFrame = -1;        ///< frame in which Fire ran; -1 before
  float firedTime = -1;       ///< game time at which Fire ran; -1 before
  int ticks = 0;              ///< Ticks run so far
  int lastTickFrame = -1;     ///< frame of the latest Tick; -1 before

  void Start() override {
    Invoke("Fire", delay);
    InvokeRepeating("Tick", repeatDelay, repeatRate);
  }
  void Fire() {
    firedFrame = Time::FrameCount();
    firedTime = Time::GameTime();
  }
  void Tick() {
    ++ticks;
    lastTickFrame = Time::FrameCount();
  }
  void StopTicking() { CancelInvoke("Tick"); }

  static void Describe(TypeBuilder<InvokeSample>& t) {
    t.Field("delay", &InvokeSample::delay)
        .Field("repeatDelay", &InvokeSample::repeatDelay)
        .Field("repeatRate", &InvokeSample::repeatRate)
        .Field("firedFrame", &InvokeSample::firedFrame)
        .Field("firedTime", &InvokeSample::firedTime)
        .Field("ticks", &InvokeSample::ticks)
        .Field("lastTickFrame", &InvokeSample::lastTickFrame)
        .Op("Fire", &InvokeSample::Fire)
        .Op("Tick", &InvokeSample::Tick)
        .Op("StopTicking", &InvokeSample::StopTicking);
  }
};
KL_REGISTER(InvokeSample);

}  // namespace kl::samples
