/*
 * Translates SDL events into engine input: Handle sorts each event by type and passes it on as a
 * pointer event, a device key or a stick axis. Maps remember which finger owns which pointer slot,
 * which pads are open and which buttons each pad holds, so that releases match their presses. Pad
 * buttons go through SetPadButton and an unplugged pad through ReleasePad, which makes several
 * pads act as one set of buttons. Keys, stick and focus loss also reach the on-screen controls,
 * which follow once Apply is called after the frame's events.
 */
#include "render/device_input.h"

#include "engine/input/input_device.h"
#include "engine/input/pointer_input.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/ui_events.h"

namespace kl::render {

namespace {

constexpr float kAxisMax = 32767.0f;
// A trigger pulled further than this (0..1) holds its button.
constexpr float kTriggerPulled = 0.5f;

}  // namespace

DeviceInput::~DeviceInput() {
  for (auto& [id, pad] : pads_)
    SDL_GameControllerClose(pad);
}

void DeviceInput::SetWindowScale(float x, float y) {
  scaleX_ = x;
  scaleY_ = y;
}

std::optional<KeyCode> DeviceInput::KeyOf(SDL_Keycode key) {
  // Letters, digits and function keys are mapped by offset, so KeyCode must number each range
  // consecutively in SDL's order: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2.
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    default:
      return std::nullopt;
  }
}

bool DeviceInput::AnyPadHolds(KeyCode button) const {
  for (const auto& [id, held] : padButtons_)
    if (held.contains(button)) return true;
  return false;
}

void DeviceInput::SetPadButton(SDL_JoystickID pad, KeyCode button, bool down) {
  std::set<KeyCode>& held = padButtons_[pad];
  if (down == held.contains(button)) return;
  bool wasHeld = AnyPadHolds(button);
  if (down) {
    held.insert(button);
  } else {
    held.erase(button);
  }
  // Compares the combined state before and after: while pad 1 holds a button, pad 2 pressing and
  // releasing it queues nothing, and the release is queued when pad 1 lets go.
  if (AnyPadHolds(button) != wasHeld) engine::QueueDeviceKey(&controls_, button, down);
}

void DeviceInput::ReleasePad(SDL_JoystickID pad) {
  if (auto it = padButtons_.find(pad); it != padButtons_.end()) {
    std::set<KeyCode> held = std::move(it->second);
    // The pad's entry is erased first, so that AnyPadHolds below asks about the remaining pads
    // only.
    padButtons_.erase(it);
    for (KeyCode button : held)
      if (!AnyPadHolds(button)) engine::QueueDeviceKey(&controls_, button, false);
  }
  // The stick value is shared by all pads, so it is centred only when none is left; the caller
  // must already have erased this pad from pads_.
  if (pads_.empty() && (stick_.x != 0 || stick_.y != 0)) {
    stick_ = {};
    engine::InputDevice::Get().SetAxis("Joypad Left-Right", 0);
    engine::InputDevice::Get().SetAxis("Joypad Up-Down", 0);
    controls_.SetStick(stick_);
  }
}

Vector2 DeviceInput::MousePosition(int x, int y, int screenHeight) const {
  // With scale 2 and a drawable height of 1440, window point (50, 100) becomes (100, 1240).
  return {static_cast<float>(x) * scaleX_,
          static_cast<float>(screenHeight) - static_cast<float>(y) * scaleY_};
}

int DeviceInput::FingerSlot(SDL_FingerID finger, bool add) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  // A move or release of a finger with no recorded press gives -1, which Handle ignores.
  if (!add) return -1;
  int slot = 0;
  // Finds the lowest free slot: with 0 and 2 in use the new finger gets 1, so slots of lifted
  // fingers are used again.
  for (bool taken = true; taken; ++slot) {
    taken = false;
    for (const auto& [id, s] : fingers_)
      taken |= s == slot;
    if (!taken) break;
  }
  fingers_[finger] = slot;
  return slot;
}

void DeviceInput::Handle(const SDL_Event& e, int screenHeight) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; they are taken as touches below.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        engine::PointerInput::QueueDown(kMousePointerId,
                                        MousePosition(e.button.x, e.button.y, screenHeight));
        controls_.PointerPressed();
      } else {
        engine::PointerInput::QueueUp(kMousePointerId,
                                      MousePosition(e.button.x, e.button.y, screenHeight));
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
      engine::PointerInput::QueueMove(kMousePointerId,
                                      MousePosition(e.motion.x, e.motion.y, screenHeight));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as shares of the window, so the window scale is not applied: y
      // = 0.25 at height 1000 becomes 750.
      Vector2 at = {e.tfinger.x * static_cast<float>(Application::ScreenWidth()),
                    (1 - e.tfinger.y) * static_cast<float>(screenHeight)};
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        engine::PointerInput::QueueDown(slot, at);
        controls_.PointerPressed();
      } else if (e.type == SDL_FINGERMOTION) {
        engine::PointerInput::QueueMove(slot, at);
      } else {
        engine::PointerInput::QueueUp(slot, at);
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (std::optional<KeyCode> key = KeyOf(e.key.keysym.sym))
        engine::QueueDeviceKey(&controls_, *key, e.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // SDL passes a device index here but an instance id on removal, so the map is keyed by the
      // instance id that later events carry.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        Log::Info(std::string("game controller connected: ") + SDL_GameControllerName(pad));
      } else {
        Log::Error(std::string("a game controller cannot be opened: ") + SDL_GetError());
      }
      break;
    case SDL_JOYDEVICEADDED:
      // Game controllers also arrive as controller devices, above.
      if (!SDL_IsGameController(e.jdevice.which)) {
        const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
        Log::Info(std::string("a joystick that SDL's game-controller database does not map is "
                              "not used: ") +
                  (name ? name : "(no name)"));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        Log::Info(std::string("game controller disconnected: ") +
                  SDL_GameControllerName(it->second));
        // The name is read before this call because the handle is invalid afterwards; the entry is
        // erased before ReleasePad, which checks whether any pad remains.
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        ReleasePad(e.cdevice.which);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The cast relies on the KeyCode joystick buttons following SDL's order up to the d-pad; SDL
      // buttons beyond it are dropped.
      if (e.cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        SetPadButton(
            e.cbutton.which,
            static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + e.cbutton.button),
            e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      float value = static_cast<float>(e.caxis.value) / kAxisMax;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
          e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        KeyCode trigger = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT
                              ? KeyCode::JoystickButton15
                              : KeyCode::JoystickButton16;
        // Triggers rest at 0 and reach 32767, so 16384 is the first value that counts as held.
        SetPadButton(e.caxis.which, trigger, value > kTriggerPulled);
        break;
      }
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick_.x = value;
        engine::InputDevice::Get().SetAxis("Joypad Left-Right", value);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick_.y = -value;  // SDL's stick counts down as positive
        engine::InputDevice::Get().SetAxis("Joypad Up-Down", -value);
      } else {
        break;
      }
      controls_.SetStick(stick_);
      break;
    }
    case SDL_WINDOWEVENT:
      // Key releases may go to another window once focus is lost, so held controls are let go now.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) controls_.ReleaseAll();
      break;
    default:
      break;
  }
}

}  // namespace kl::render
