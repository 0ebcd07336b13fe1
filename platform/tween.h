#pragma once
// Tweens: move an object (its world position) or scale it (its local scale) to a target value
// over a duration, after an optional start delay, along an easing curve, on game time (stops
// while the time scale is 0) or on real time, with a completion callback:
//
//   kl::Tweens::Scale(wheel.transform(), {1.25f, 1.25f, 1}, 1.0f)
//       .SetDelay(0.2f)
//       .SetEase(kl::Ease::InOutFlash)
//       .OnComplete([this] { StartScale(); });
//
// A tween takes its start value when its delay is over and advances in the animation step of
// every frame after the one it was created in. The frame in which its time is up sets the
// target value and then runs the callback. A tween whose object is destroyed stops silently,
// without its callback. Main thread.
#include <cstdint>
#include <functional>

#include "platform/math.h"
#include "platform/reflect.h"

namespace kl {

class Transform;

// Easing curves: the share of the way travelled at a share of the time.
//   Linear, InQuad / OutQuad / InOutQuad, InCubic / OutCubic / InOutCubic, InSine / OutSine /
//   InOutSine, InBack / OutBack / InOutBack (overshoot by the usual 1.70158 factor),
//   InOutFlash: eases in and out towards the end value but passes beyond it in a quick pulse
//   and settles back: (1 - cos(pi t)) / 2 + sin^2(pi t) / 2, peaking at 1.125 at t = 2/3.
enum class Ease : int32_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InOutFlash,
};
KL_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine,
        InOutSine, InBack, OutBack, InOutBack, InOutFlash)

// The curve's value at `t` (clamped to 0..1): 0 at 0 and 1 at 1; between them it may leave
// 0..1 (the back and flash curves overshoot). Any thread.
float EaseValue(Ease ease, float t);

// A handle to a running tween. Calls on a handle whose tween has ended (or on an empty handle)
// do nothing. The setters return the handle, so they chain.
class Tween {
 public:
  Tween() = default;
  explicit Tween(uint64_t id) : id_(id) {}

  // Seconds to wait before starting (on the tween's clock).
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // true: run on real time, ignoring the time scale (so it runs while the game is paused).
  Tween& SetRealTime(bool realTime);
  // Runs once when the tween reaches its target (not when it is killed or its object is gone).
  Tween& OnComplete(std::function<void()> callback);
  // Whether the tween is waiting for its delay or running.
  bool IsActive() const;
  // Stops the tween where it is, without its callback.
  void Kill();

 private:
  uint64_t id_ = 0;
};

namespace Tweens {
// Moves `target`'s world position to `position` over `duration` seconds.
Tween Move(Transform& target, Vector3 position, float duration);
// Scales `target`'s local scale to `scale` over `duration` seconds.
Tween Scale(Transform& target, Vector3 scale, float duration);
}  // namespace Tweens

}  // namespace kl
