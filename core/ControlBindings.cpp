/*
 * Ties each action to a key and a pad button through one constant table, which also gives its
 * defaults, its two preference names and the combat action it plays. The bindings in use sit in
 * one shared state, filled from the preferences on first use and then made free of double claims.
 * Lookups read that state, while a rebinding changes both it and the preferences. A preference
 * changed elsewhere after loading shows only once Load runs again.
 */
#include "core/ControlBindings.h"

#include <set>
#include <string>

#include "core/PrefKeys.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

using kl::KeyCode;

// One row of the table: what an action plays, its bindings when nothing is stored, and the
// preference names for its key and its pad button.
struct ActionEntry {
  ControlAction action;
  INPUTACTION combat;
  ActionBinding defaults;
  const char* keyPref;
  const char* padPref;
};

// In ControlAction order.
constexpr ActionEntry kActionTable[kControlActionCount] = {
    {ControlAction::WalkUp,
     INPUTACTION::NONE,
     {KeyCode::Up, KeyCode::JoystickButton11},
     PrefKeys::controlsKeyWalkUp,
     PrefKeys::controlsPadWalkUp},
    {ControlAction::WalkDown,
     INPUTACTION::NONE,
     {KeyCode::Down, KeyCode::JoystickButton12},
     PrefKeys::controlsKeyWalkDown,
     PrefKeys::controlsPadWalkDown},
    {ControlAction::WalkLeft,
     INPUTACTION::NONE,
     {KeyCode::Left, KeyCode::JoystickButton13},
     PrefKeys::controlsKeyWalkLeft,
     PrefKeys::controlsPadWalkLeft},
    {ControlAction::WalkRight,
     INPUTACTION::NONE,
     {KeyCode::Right, KeyCode::JoystickButton14},
     PrefKeys::controlsKeyWalkRight,
     PrefKeys::controlsPadWalkRight},
    {ControlAction::Punch,
     INPUTACTION::PUNCH,
     {KeyCode::Z, KeyCode::JoystickButton2},
     PrefKeys::controlsKeyPunch,
     PrefKeys::controlsPadPunch},
    {ControlAction::Kick,
     INPUTACTION::KICK,
     {KeyCode::X, KeyCode::JoystickButton3},
     PrefKeys::controlsKeyKick,
     PrefKeys::controlsPadKick},
    {ControlAction::Jump,
     INPUTACTION::JUMP,
     {KeyCode::Space, KeyCode::JoystickButton0},
     PrefKeys::controlsKeyJump,
     PrefKeys::controlsPadJump},
    {ControlAction::Defend,
     INPUTACTION::DEFEND,
     {KeyCode::C, KeyCode::JoystickButton1},
     PrefKeys::controlsKeyDefend,
     PrefKeys::controlsPadDefend},
    {ControlAction::ComboSpecial,
     INPUTACTION::COMBOHIT,
     {KeyCode::A, KeyCode::JoystickButton9},
     PrefKeys::controlsKeyComboSpecial,
     PrefKeys::controlsPadComboSpecial},
    {ControlAction::Special1,
     INPUTACTION::BUYANIMATION1,
     {KeyCode::Alpha1, KeyCode::JoystickButton10},
     PrefKeys::controlsKeySpecial1,
     PrefKeys::controlsPadSpecial1},
    {ControlAction::Special2,
     INPUTACTION::BUYANIMATION2,
     {KeyCode::Alpha2, KeyCode::JoystickButton15},
     PrefKeys::controlsKeySpecial2,
     PrefKeys::controlsPadSpecial2},
    {ControlAction::Special3,
     INPUTACTION::BUYANIMATION3,
     {KeyCode::Alpha3, KeyCode::JoystickButton16},
     PrefKeys::controlsKeySpecial3,
     PrefKeys::controlsPadSpecial3},
    {ControlAction::Special4,
     INPUTACTION::BUYANIMATION4,
     {KeyCode::Alpha4, KeyCode::JoystickButton7},
     PrefKeys::controlsKeySpecial4,
     PrefKeys::controlsPadSpecial4},
    {ControlAction::Special5,
     INPUTACTION::BUYANIMATION5,
     {KeyCode::Alpha5, KeyCode::JoystickButton8},
     PrefKeys::controlsKeySpecial5,
     PrefKeys::controlsPadSpecial5},
    {ControlAction::Special6,
     INPUTACTION::BUYANIMATION6,
     {KeyCode::Alpha6, KeyCode::JoystickButton4},
     PrefKeys::controlsKeySpecial6,
     PrefKeys::controlsPadSpecial6},
    {ControlAction::Pause,
     INPUTACTION::NONE,
     {KeyCode::Escape, KeyCode::JoystickButton6},
     PrefKeys::controlsKeyPause,
     PrefKeys::controlsPadPause},
};

const ActionEntry& EntryOf(ControlAction action) {
  // The enum value is the row index, with no search, so a row out of enum order would hand one
  // action another's defaults and preference names.
  return kActionTable[static_cast<size_t>(action)];
}

std::string NameOf(KeyCode key) {
  // The lookup gives null for a value without a registered name; such a key is written as "None".
  const std::string* name = kl::DescribeEnum(key).NameOf(static_cast<int32_t>(key));
  return name ? *name : "None";
}

// The binding stored under `pref`, or `fallback` when there is none or it names no key of the
// device (`pad`: a pad button, else a keyboard key).
KeyCode StoredKey(const char* pref, bool pad, KeyCode fallback) {
  if (!kl::Prefs::HasKey(pref)) return fallback;
  std::string text = kl::Prefs::GetText(pref);
  const int32_t* value = kl::DescribeEnum(KeyCode{}).ValueOf(text);
  if (value) {
    auto key = static_cast<KeyCode>(*value);
    // None is accepted for either device, so an action left unbound stays unbound after a reload.
    // A real key must fit the device: "JoystickButton2" under a keyboard preference is refused and
    // the default used.
    if (key == KeyCode::None || IsPadButton(key) == pad) return key;
  }
  kl::Log::Info(std::string("unknown ") + (pad ? "pad button" : "key") + " \"" + text +
                "\" stored in " + pref + ": using the default " + NameOf(fallback));
  return fallback;
}

}  // namespace

bool IsPadButton(KeyCode key) {
  // This holds only while the codes from JoystickButton0 to JoystickButton16 are consecutive in
  // KeyCode, with no other key among them.
  return key >= KeyCode::JoystickButton0 && key <= KeyCode::JoystickButton16;
}

ControlBindings::State& ControlBindings::Current() {
  // Access through here loads first, so callers never see the initial state, where every action is
  // unbound.
  if (!state_->loaded) Load();
  return *state_;
}

void ControlBindings::Load() {
  state_->loaded = true;
  auto& bindings = state_->bindings;
  for (const ActionEntry& e : kActionTable) {
    ActionBinding& b = bindings[static_cast<size_t>(e.action)];
    b.key = StoredKey(e.keyPref, false, e.defaults.key);
    b.pad = StoredKey(e.padPref, true, e.defaults.pad);
  }
  // One action per key: stored bindings claim their keys first, in action order, so a default
  // that a stored binding took stays unbound, as if it had been taken on the controls page. Two
  // stored bindings of one key (an edited store) keep it for the first, with a log line.
  std::set<KeyCode> taken;
  // For example, with only Punch stored, as X, the first pass claims X for Punch. The second pass
  // then finds X taken when it reaches Kick's default and leaves Kick without a key.
  for (bool storedPass : {true, false}) {
    for (const ActionEntry& e : kActionTable) {
      for (bool pad : {false, true}) {
        const char* pref = pad ? e.padPref : e.keyPref;
        // Presence alone decides the pass: a preference whose text was refused still claims its
        // fallback default in the first pass.
        if (kl::Prefs::HasKey(pref) != storedPass) continue;
        ActionBinding& b = bindings[static_cast<size_t>(e.action)];
        KeyCode& key = pad ? b.pad : b.key;
        // None is never claimed, since several actions may be unbound at once. A failed insert
        // means an earlier claim holds the key.
        if (key == KeyCode::None || taken.insert(key).second) continue;
        if (storedPass)
          kl::Log::Info(std::string(pref) + " holds " + NameOf(key) +
                        ", which another action holds: left unbound");
        // Only memory changes here; the preference keeps its text, and the next Load settles the
        // clash again.
        key = KeyCode::None;
      }
    }
  }
}

ActionBinding ControlBindings::Of(ControlAction action) {
  return Current().bindings[static_cast<size_t>(action)];
}

ActionBinding ControlBindings::DefaultOf(ControlAction action) {
  return EntryOf(action).defaults;
}

std::optional<ControlAction> ControlBindings::Bind(ControlAction action, KeyCode key) {
  // Unbinding is therefore not possible through Bind; an action loses its key only when another
  // takes it.
  if (key == KeyCode::None) return std::nullopt;
  State& state = Current();
  bool pad = IsPadButton(key);
  std::optional<ControlAction> previous = ActionOf(key);
  // Rebinding a key to its present holder writes nothing, so an action on its default keeps no
  // stored preference.
  if (previous == action) return std::nullopt;
  if (previous) {
    ActionBinding& old = state.bindings[static_cast<size_t>(*previous)];
    (pad ? old.pad : old.key) = KeyCode::None;
    const ActionEntry& e = EntryOf(*previous);
    // "None" is stored rather than the preference deleted, because an absent one means the
    // default. From the defaults, binding X to Punch stores "None" for Kick and "X" for Punch, and
    // returns Kick.
    kl::Prefs::SetText(pad ? e.padPref : e.keyPref, NameOf(KeyCode::None));
  }
  // Only the device that the key belongs to changes. The action's former key there is simply
  // released, and its binding on the other device stays.
  ActionBinding& b = state.bindings[static_cast<size_t>(action)];
  (pad ? b.pad : b.key) = key;
  const ActionEntry& e = EntryOf(action);
  kl::Prefs::SetText(pad ? e.padPref : e.keyPref, NameOf(key));
  return previous;
}

void ControlBindings::ResetToDefaults() {
  for (const ActionEntry& e : kActionTable) {
    kl::Prefs::DeleteKey(e.keyPref);
    kl::Prefs::DeleteKey(e.padPref);
  }
  // With no preferences left, Load takes the table's defaults. They are all distinct, so none is
  // unbound; a new row repeating a default would lose it to the earlier row.
  Load();
}

std::optional<ControlAction> ControlBindings::ActionOf(KeyCode key) {
  // Without this test, None would match the first action that is unbound on either device.
  if (key == KeyCode::None) return std::nullopt;
  const State& state = Current();
  for (size_t i = 0; i < state.bindings.size(); ++i)
    if (state.bindings[i].key == key || state.bindings[i].pad == key)
      return static_cast<ControlAction>(i);
  return std::nullopt;
}

INPUTACTION ControlBindings::CombatActionOf(ControlAction action) {
  return EntryOf(action).combat;
}
