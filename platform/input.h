#pragma once
// The device's keyboard and game pad: keys and pad buttons held or pressed in this frame, and
// named analogue axes. Filled from the window's events, from scripts or from the bot before each
// frame's Update. Main thread.
#include <cstdint>
#include <string_view>

#include "platform/reflect.h"

namespace kl {

// Keys, then the game pad's buttons in the game-controller layout: JoystickButton0 A (south),
// 1 B (east), 2 X (west), 3 Y (north), 4 Back, 5 Guide, 6 Start, 7 and 8 the left and right
// stick pressed, 9 and 10 the left and right shoulder, 11-14 the d-pad up, down, left and
// right, 15 and 16 the left and right trigger pulled past half way.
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
  JoystickButton12,
  JoystickButton13,
  JoystickButton14,
  JoystickButton15,
  JoystickButton16,
};
KL_ENUM(KeyCode, None, Left, Right, Up, Down, Space, Return, Escape, Tab, Backspace, LeftShift,
        RightShift, LeftControl, RightControl, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R,
        S, T, U, V, W, X, Y, Z, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7,
        Alpha8, Alpha9, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, JoystickButton0,
        JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4, JoystickButton5,
        JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9, JoystickButton10,
        JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14, JoystickButton15,
        JoystickButton16)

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
