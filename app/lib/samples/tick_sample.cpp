// Sample: routines across a scene load. A routine counts frames in `ticks` and adds one to the
// `reported` count of the sample `report` refers to. With `keep`, the object is kept across
// scene loads (DontDestroyOnLoad), so its routine goes on while the replaced scene's stop.
#include "platform/component.h"
#include "platform/scene.h"

namespace kl::samples {

class TickSample : public Component {
  KL_TYPE(TickSample)
 public:
  bool keep = false;       ///< keep this object across scene loads
  Ref<TickSample> report;  ///< whose `reported` each tick adds to (optional)
  int ticks = 0;           ///< frames this sample's routine has counted
  int reported = 0;        ///< ticks other samples reported here

  void Awake() override {
    if (keep) DontDestroyOnLoad(&gameObject());
  }
  void Start() override { StartRoutine(Count()); }

  static void Describe(TypeBuilder<TickSample>& t) {
    t.Field("keep", &TickSample::keep)
        .Field("report", &TickSample::report)
        .Field("ticks", &TickSample::ticks)
        .Field("reported", &TickSample::reported);
  }

 private:
  Routine Count() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
      if (TickSample* r = report.Get()) ++r->reported;
    }
  }
};
KL_REGISTER(TickSample);

}  // namespace kl::samples
