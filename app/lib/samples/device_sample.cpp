// Sample: what the device reports. Each Update records the watched key (the frame it went down,
// the frame it went up, how many frames it was held), whether the network is reachable and the
// device's UTC time; focus changes are counted and written to the log.
#include <chrono>
#include <ctime>
#include <string>

#include "platform/app.h"
#include "platform/component.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

namespace kl::samples {

class DeviceSample : public Component {
  KL_TYPE(DeviceSample)
 public:
  KeyCode key = KeyCode::Space;  ///< the key watched
  int downFrame = -1;            ///< latest frame the key went down in; -1 before
  int upFrame = -1;              ///< latest frame the key went up in; -1 before
  int heldFrames = 0;            ///< frames the key was held so far
  bool online = true;            ///< whether the network was reachable at the latest Update
  std::string utc;               ///< the device's UTC time at the latest Update, to the second
  int focusChanges = 0;          ///< focus changes seen so far
  bool focused = true;           ///< focus after the latest change

  void Update() override {
    if (Input::GetKeyDown(key)) downFrame = Time::FrameCount();
    if (Input::GetKeyUp(key)) upFrame = Time::FrameCount();
    if (Input::GetKey(key)) ++heldFrames;
    online = Application::InternetReachability() != Reachability::NotReachable;
    std::time_t now =
        Time::UtcClock::to_time_t(std::chrono::floor<std::chrono::seconds>(Time::UtcNow()));
    std::tm parts{};
    char text[32];
    gmtime_r(&now, &parts);
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    utc = text;
  }
  void OnApplicationFocus(bool hasFocus) override {
    ++focusChanges;
    focused = hasFocus;
    Log::Info(hasFocus ? "DeviceSample: focus gained" : "DeviceSample: focus lost");
  }

  static void Describe(TypeBuilder<DeviceSample>& t) {
    t.Field("key", &DeviceSample::key)
        .Field("downFrame", &DeviceSample::downFrame)
        .Field("upFrame", &DeviceSample::upFrame)
        .Field("heldFrames", &DeviceSample::heldFrames)
        .Field("online", &DeviceSample::online)
        .Field("utc", &DeviceSample::utc)
        .Field("focusChanges", &DeviceSample::focusChanges)
        .Field("focused", &DeviceSample::focused);
  }
};
KL_REGISTER(DeviceSample);

}  // namespace kl::samples
