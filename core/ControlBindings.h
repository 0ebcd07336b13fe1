#pragma once
// The player's controls: every action that the keyboard and a game pad play (the four walking
// directions, punch, kick, jump, defend, the combo special, the six special moves and pause),
// each bound to one key and one pad button. The bindings live in the preference store, one text
// key per action and device holding the key's KeyCode name ("None" for unbound); an absent key
// means the default. A key or pad button holds at most one action: binding it to an action
// takes it from the action that held it, which is left unbound on that device. Main thread.
#include <array>
#include <optional>

#include "core/UnitEnums.h"
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/statics.h"

enum class ControlAction : int32_t {
  WalkUp,
  WalkDown,
  WalkLeft,
  WalkRight,
  Punch,
  Kick,
  Jump,
  Defend,
  ComboSpecial,
  Special1,
  Special2,
  Special3,
  Special4,
  Special5,
  Special6,
  Pause,
};
KL_ENUM(ControlAction, WalkUp, WalkDown, WalkLeft, WalkRight, Punch, Kick, Jump, Defend,
        ComboSpecial, Special1, Special2, Special3, Special4, Special5, Special6, Pause)

inline constexpr int kControlActionCount = 16;

// Whether `key` is one of the game pad's buttons rather than a keyboard key.
bool IsPadButton(kl::KeyCode key);

// One action's key and pad button; KeyCode::None where the action has none.
struct ActionBinding {
  kl::KeyCode key = kl::KeyCode::None;
  kl::KeyCode pad = kl::KeyCode::None;
  bool operator==(const ActionBinding&) const = default;
};

class ControlBindings {
 public:
  // Reads every binding from the store. A stored name that is not a key of the right device
  // (a keyboard key for the key, a pad button for the pad) falls back to the default with a log
  // line naming the stored key and the text. A key holds one action: a stored binding takes its
  // key from another action's default, and of two stored bindings of one key the first action
  // (in ControlAction order) keeps it, with a log line. Later reads use what was read here; the
  // first read loads by itself.
  static void Load();
  static ActionBinding Of(ControlAction action);
  static ActionBinding DefaultOf(ControlAction action);
  // Binds `key` to `action` as its key or, for a pad button, as its pad button, and stores it.
  // Returns the other action that held `key` and is now unbound on that device, if any.
  // KeyCode::None binds nothing and returns nothing.
  static std::optional<ControlAction> Bind(ControlAction action, kl::KeyCode key);
  // Every action back to its default; the stored bindings are removed.
  static void ResetToDefaults();
  // The action that `key` (a key or a pad button) is bound to, if any.
  static std::optional<ControlAction> ActionOf(kl::KeyCode key);
  // The on-screen control's action that `action` plays: NONE for walking and pause.
  static INPUTACTION CombatActionOf(ControlAction action);

 private:
  struct State {
    bool loaded = false;
    std::array<ActionBinding, kControlActionCount> bindings{};
  };
  static State& Current();
  static inline kl::Static<State> state_;
};
