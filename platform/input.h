#pragma once
// The device's keyboard and game pad: keys and pad buttons held or pressed in this frame, and
// named analogue axes. Filled from the window's events, from scripts or from the bot before each
// frame's Update. Main thread.
#include <cstdint>
#include <string_view>

#include "platform/reflect.h"

namespace kl {

enum class KeyCode : int32_t {
  None,
  Left,
  Right,
  Up,
  Down,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  JoystickButton0,
  JoystickButton1,
  JoystickButton2,
  JoystickButton3,
  JoystickButton4,
  JoystickButton5,
  JoystickButton6,
  JoystickButton7,
  JoystickButton8,
  JoystickButton9,
  JoystickButton10,
  JoystickButton11,
};
KL_ENUM(KeyCode, None, Left, Right, Up, Down, Space, Return, Escape, Tab, Backspace, LeftShift,
        RightShift, LeftControl, RightControl, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R,
        S, T, U, V, W, X, Y, Z, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7,
        Alpha8, Alpha9, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, JoystickButton0,
        JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4, JoystickButton5,
        JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9, JoystickButton10,
        JoystickButton11)

namespace Input {
// Held during this frame.
bool GetKey(KeyCode key);
// Went down at the start of this frame.
bool GetKeyDown(KeyCode key);
// Went up at the start of this frame.
bool GetKeyUp(KeyCode key);
// A named analogue axis in -1..1 ("Joypad Left-Right", "Joypad Up-Down"); 0 when unknown.
float GetAxis(std::string_view name);
}  // namespace Input

}  // namespace kl
