#pragma once
// The window's input events into the engine: the mouse as one pointer and touches as pointers
// 0, 1, ... (SDL counts y down from the top, the interface up from the bottom); keys and game
// controller buttons (SDL's game-controller database maps each pad to one layout; the d-pad and
// the triggers count as buttons) as device keys; the controller's left stick as the axes
// "Joypad Left-Right" and "Joypad Up-Down". Pads may come and go while the game runs: one that
// is unplugged lets go of what it held. Keys, pad and focus also drive the application's
// DeviceControls (the on-screen controls). Game thread, between frames.
#include <SDL.h>

#include <map>
#include <optional>
#include <set>

#include "engine/render/display.h"
#include "platform/input.h"

namespace kl::render {

class DeviceInput {
 public:
  explicit DeviceInput(engine::DeviceControls& controls) : controls_(controls) {}
  ~DeviceInput();
  DeviceInput(const DeviceInput&) = delete;
  DeviceInput& operator=(const DeviceInput&) = delete;

  // Drawable pixels per window coordinate (mouse positions come in window coordinates).
  void SetWindowScale(float x, float y);
  // Takes one event; `screenHeight` is the drawable height in pixels.
  void Handle(const SDL_Event& event, int screenHeight);
  // After the frame's events: the on-screen controls follow the held keys and the stick.
  void Apply() { controls_.Apply(); }

  // The engine's key for an SDL key, if the game knows it.
  static std::optional<KeyCode> KeyOf(SDL_Keycode key);

 private:
  Vector2 MousePosition(int x, int y, int screenHeight) const;
  int FingerSlot(SDL_FingerID finger, bool add);
  // A pad's button changed (repeats of its state are dropped). With several pads, a button is
  // held while any of them holds it.
  void SetPadButton(SDL_JoystickID pad, KeyCode button, bool down);
  bool AnyPadHolds(KeyCode button) const;
  // Releases what an unplugged pad held (the stick once no pad is left).
  void ReleasePad(SDL_JoystickID pad);

  float scaleX_ = 1, scaleY_ = 1;
  engine::DeviceControls& controls_;
  Vector2 stick_;
  std::map<SDL_FingerID, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_JoystickID, std::set<KeyCode>> padButtons_;  // held, per pad
};

}  // namespace kl::render
