// Sample: a routine through every kind of wait. Started on Start, it records the frame in which
// each wait ended; Race(s) starts a game-time and a real-time wait of the same length side by
// side, which part ways when the time scale changes.
#include "platform/component.h"
#include "platform/time.h"

namespace kl::samples {

class WaitSample : public Component {
  KL_TYPE(WaitSample)
 public:
  float seconds = 0.5f;       ///< the routine's Seconds wait (game time)
  float realSeconds = 0.25f;  ///< the routine's RealSeconds wait
  bool release = false;       ///< the routine's Until wait ends once this is true
  int begunFrame = -1;        ///< frame in which the routine started; -1 for "not yet" below too
  int nextFrameAt = -1;
  int secondsAt = -1;
  int realSecondsAt = -1;
  int fixedStepAt = -1;
  float fixedStepDelta = -1;  ///< the frame time as read right after the fixed-step wait
  int endOfFrameAt = -1;
  int untilAt = -1;
  int raceBegunFrame = -1;  ///< frame in which Race started its two waits
  int raceGameAt = -1;      ///< frame in which Race's game-time wait ended
  int raceRealAt = -1;      ///< frame in which Race's real-time wait ended

  void Start() override { StartRoutine("every wait", EveryWait()); }

  void Race(float s) {
    raceBegunFrame = Time::FrameCount();
    raceGameAt = raceRealAt = -1;
    StartRoutine(RaceGame(s));
    StartRoutine(RaceReal(s));
  }

  static void Describe(TypeBuilder<WaitSample>& t) {
    t.Field("seconds", &WaitSample::seconds)
        .Field("realSeconds", &WaitSample::realSeconds)
        .Field("release", &WaitSample::release)
        .Field("begunFrame", &WaitSample::begunFrame)
        .Field("nextFrameAt", &WaitSample::nextFrameAt)
        .Field("secondsAt", &WaitSample::secondsAt)
        .Field("realSecondsAt", &WaitSample::realSecondsAt)
        .Field("fixedStepAt", &WaitSample::fixedStepAt)
        .Field("fixedStepDelta", &WaitSample::fixedStepDelta)
        .Field("endOfFrameAt", &WaitSample::endOfFrameAt)
        .Field("untilAt", &WaitSample::untilAt)
        .Field("raceBegunFrame", &WaitSample::raceBegunFrame)
        .Field("raceGameAt", &WaitSample::raceGameAt)
        .Field("raceRealAt", &WaitSample::raceRealAt)
        .Op("Race", &WaitSample::Race);
  }

 private:
  Routine EveryWait() {
    begunFrame = Time::FrameCount();
    co_await NextFrame{};
    nextFrameAt = Time::FrameCount();
    co_await Seconds{seconds};
    secondsAt = Time::FrameCount();
    co_await RealSeconds{realSeconds};
    realSecondsAt = Time::FrameCount();
    co_await NextFixedStep{};
    fixedStepAt = Time::FrameCount();
    fixedStepDelta = Time::DeltaTime();
    co_await EndOfFrame{};
    endOfFrameAt = Time::FrameCount();
    co_await Until{[this] { return release; }};
    untilAt = Time::FrameCount();
  }
  Routine RaceGame(float s) {
    co_await Seconds{s};
    raceGameAt = Time::FrameCount();
  }
  Routine RaceReal(float s) {
    co_await RealSeconds{s};
    raceRealAt = Time::FrameCount();
  }
};
KL_REGISTER(WaitSample);

}  // namespace kl::samples
