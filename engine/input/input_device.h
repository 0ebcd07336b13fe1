#pragma once
// The device keyboard and pad as the game reads them (platform/input.h). Sources (the window's
// events, scripts, the bot) queue changes between frames; they take effect when the frame reads
// its input, so "pressed this frame" is exact. A key or pad button pressed and released between
// the same two frames still counts as held for one frame: its release takes effect a frame
// later. Pad buttons are the keys JoystickButton0..16; pad sticks are named axes.
//
// While the game is held (world.h), its input step takes the queue without applying it: the
// presses are that frame's presses for what holds the game (PressedWhileHeld) and never reach
// the game; a release of a key the game holds waits for the game's next frame, so no key stays
// held for it; the axes wait likewise (they are where the stick is when the game goes on).
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace kl::engine {

class InputDevice {
 public:
  static InputDevice& Get();

  void QueueKey(KeyCode key, bool down);
  // A press now and the release one frame later.
  void QueueTap(KeyCode key);
  // Sets a named axis ("Joypad Left-Right"), clamped to -1..1, from the next input step on.
  void SetAxis(const std::string& name, float value);
  // Applies what was queued (called at the frame's input step).
  void BeginFrame();
  // Takes what was queued while the game is held (called at a held frame's input step).
  void BeginHeldFrame();
  // Whether `k` was pressed in this held frame (false in the game's frames).
  bool PressedWhileHeld(KeyCode k) const;
  void Reset();

  bool Held(KeyCode k) const { return held_[Index(k)]; }
  bool Down(KeyCode k) const { return down_[Index(k)]; }
  bool Up(KeyCode k) const { return up_[Index(k)]; }
  float Axis(std::string_view name) const;

 private:
  static constexpr size_t kKeys = 128;
  static size_t Index(KeyCode k) { return static_cast<size_t>(k) % kKeys; }

  struct Change {
    KeyCode key;
    bool down;
  };
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  std::vector<Change> queued_;
  size_t carried_ = 0;                // the first changes of queued_ held back from the last batch
  std::vector<KeyCode> heldPresses_;  // pressed in this held frame
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, float, std::less<>> queuedAxes_;
};

}  // namespace kl::engine
