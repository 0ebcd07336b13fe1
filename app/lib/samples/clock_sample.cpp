// Sample: the clock as components see it. Each Update copies the frame count, game time and
// real time into fields, FixedUpdate counts the fixed steps, and SetTimeScale changes the time
// scale, so a scenario can watch game time and fixed steps stop at scale 0 while frames and real
// time go on.
#include "platform/component.h"
#include "platform/time.h"

namespace kl::samples {

class ClockSample : public Component {
  KL_TYPE(ClockSample)
 public:
  int startedFrame = -1;  ///< frame in which Start ran; -1 before
  int frame = 0;          ///< frame count at the latest Update
  float gameTime = 0;     ///< game time at the latest Update (s)
  float realTime = 0;     ///< real time at the latest Update (s)
  int fixedUpdates = 0;   ///< FixedUpdate calls so far

  void Start() override { startedFrame = Time::FrameCount(); }
  void Update() override {
    frame = Time::FrameCount();
    gameTime = Time::GameTime();
    realTime = Time::RealTimeSinceStart();
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void SetTimeScale(float scale) { Time::SetTimeScale(scale); }

  static void Describe(TypeBuilder<ClockSample>& t) {
    t.Field("startedFrame", &ClockSample::startedFrame)
        .Field("frame", &ClockSample::frame)
        .Field("gameTime", &ClockSample::gameTime)
        .Field("realTime", &ClockSample::realTime)
        .Field("fixedUpdates", &ClockSample::fixedUpdates)
        .Op("SetTimeScale", &ClockSample::SetTimeScale);
  }
};
KL_REGISTER(ClockSample);

}  // namespace kl::samples
