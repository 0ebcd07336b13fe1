#include "engine/input/input_device.h"

#include <algorithm>

#include "engine/core/system_registry.h"
#include "engine/input/input_watch.h"

namespace kl {
namespace engine {

InputDevice& InputDevice::Get() {
  static InputDevice device;
  return device;
}

void InputDevice::QueueKey(KeyCode key, bool down) {
  queued_.push_back({key, down});
}

void InputDevice::QueueTap(KeyCode key) {
  // Both land in one frame's batch, so the release waits for the next frame.
  queued_.push_back({key, true});
  queued_.push_back({key, false});
}

void InputDevice::SetAxis(const std::string& name, float value) {
  queuedAxes_[name] = Clamp(value, -1.0f, 1.0f);
}

float InputDevice::Axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputDevice::BeginFrame() {
  heldPresses_.clear();
  down_.fill(false);
  up_.fill(false);
  std::vector<Change> changes;
  changes.swap(queued_);
  if (InputWatcher* watcher = CurrentInputWatcher()) {
    // What was held back from the last batch comes first; the watcher hears only what is new.
    for (size_t c = carried_; c < changes.size(); ++c)
      watcher->Key(changes[c].key, changes[c].down);
    for (const auto& [name, value] : queuedAxes_)
      watcher->Axis(name, value);
  }
  std::array<bool, kKeys> pressedNow{};
  std::array<bool, kKeys> deferred{};
  for (const Change& c : changes) {
    size_t i = Index(c.key);
    if (!deferred[i] && !c.down && held_[i] && pressedNow[i]) deferred[i] = true;
    if (deferred[i]) {
      // Pressed and released in this batch: held for this frame, the rest comes next frame.
      queued_.push_back(c);
      continue;
    }
    if (c.down && !held_[i]) down_[i] = pressedNow[i] = true;
    if (!c.down && held_[i]) up_[i] = true;
    held_[i] = c.down;
  }
  carried_ = queued_.size();
  for (const auto& [name, value] : queuedAxes_)
    axes_[name] = value;
  queuedAxes_.clear();
}

void InputDevice::BeginHeldFrame() {
  heldPresses_.clear();
  std::vector<Change> changes;
  changes.swap(queued_);
  size_t carried = 0;
  for (size_t c = 0; c < changes.size(); ++c) {
    if (changes[c].down) {
      heldPresses_.push_back(changes[c].key);
    } else if (held_[Index(changes[c].key)]) {
      // Kept in order, so the ones the watcher heard already stay in front.
      queued_.push_back(changes[c]);
      if (c < carried_) ++carried;
    }
  }
  carried_ = carried;
}

bool InputDevice::PressedWhileHeld(KeyCode k) const {
  return std::find(heldPresses_.begin(), heldPresses_.end(), k) != heldPresses_.end();
}

void InputDevice::Reset() {
  held_.fill(false);
  down_.fill(false);
  up_.fill(false);
  queued_.clear();
  axes_.clear();
  queuedAxes_.clear();
  carried_ = 0;
  heldPresses_.clear();
}

namespace {
class InputSystem final : public System {
 public:
  void ReadInput() override { InputDevice::Get().BeginFrame(); }
  void HeldFrame(double) override { InputDevice::Get().BeginHeldFrame(); }
};
KL_SYSTEM(InputSystem);
}  // namespace

}  // namespace engine

bool Input::GetKey(KeyCode key) {
  return engine::InputDevice::Get().Held(key);
}
bool Input::GetKeyDown(KeyCode key) {
  return engine::InputDevice::Get().Down(key);
}
bool Input::GetKeyUp(KeyCode key) {
  return engine::InputDevice::Get().Up(key);
}
float Input::GetAxis(std::string_view name) {
  return engine::InputDevice::Get().Axis(name);
}

}  // namespace kl
