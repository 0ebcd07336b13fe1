/*
 * Flattens the running world into an ordered map of names and texts, and compares, patches and
 * hashes such maps. TakeSnapshot gathers the clock, the scene, the objects that InState accepts
 * and the stored keys. Changes and Apply are a pair: what the first finds between two maps, the
 * second uses to rebuild the later one from the earlier. The map's fixed order is what lets HashOf
 * give equal states equal hashes.
 */
#include "app/lib/replay/state_snapshot.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/values.h"

namespace kl::replay {

namespace {

constexpr std::array<std::string_view, 5> kStateTypes = {
    "HealthSystem", "UnitState", "EnemyWaveSystem", "HealthPickup", "WeaponPickup"};

bool IsStateType(std::string_view type) {
  for (std::string_view t : kStateTypes)
    if (t == type) return true;
  return false;
}

bool InState(const GameObject& o) {
  if (o.Tag() == "Player" || o.Tag() == "Enemy") return true;
  for (const auto& c : o.Components())
    if (IsStateType(c->Type().name)) return true;
  return false;
}

void AddObject(const GameObject& o, const std::string& label, StateSnapshot& state) {
  Vector3 p = o.transform().Position();
  state[label + ".position"] = ExactText(p.x) + " " + ExactText(p.y) + " " + ExactText(p.z);
  state[label + ".yaw"] = ExactText(o.transform().EulerAngles().y);
  for (const auto& c : o.Components()) {
    if (!IsStateType(c->Type().name)) continue;
    const std::string prefix = label + "." + c->Type().name + ".";
    const nlohmann::json fields = engine::WriteFields(c->Type(), c.get());
    for (auto it = fields.begin(); it != fields.end(); ++it)
      state[prefix + it.key()] = engine::JsonText(it.value());
  }
}

}  // namespace

StateSnapshot TakeSnapshot() {
  World& world = World::Current();
  StateSnapshot state;
  state["clock.gameTime"] = ExactText(world.time().gameTime);
  state["clock.timeScale"] = ExactText(world.time().timeScale);
  state["scene"] = world.ActiveScene().name;
  std::map<std::string, int> seen;
  world.ForEachActiveObject([&](GameObject* o) {
    if (!InState(*o)) return true;
    // Only objects that passed InState are counted, so a namesake outside the state does not shift
    // the "#2", "#3" numbers.
    int n = ++seen[o->Name()];
    AddObject(*o, n == 1 ? o->Name() : o->Name() + "#" + std::to_string(n), state);
    return true;
  });
  for (const auto& [key, value] : engine::CurrentPrefStore().Entries()) {
    // The type word keeps an int 1 and a float 1 apart, since both numbers are written as "1".
    state["prefs." + key] = std::visit(
        [](const auto& v) -> std::string {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>)
            return "text " + engine::JsonText(v);
          else if constexpr (std::is_same_v<V, int>)
            return "int " + std::to_string(v);
          else
            return "float " + ExactText(v);
        },
        value);
  }
  return state;
}

std::string ExactText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string ExactText(float v) {
  // 0.1f becomes "0.100000001"; the longest text, with sign, point and exponent, still fits the
  // buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

std::string HashText(uint64_t hash) {
  // Sixteen digits and the terminator; a hash of 255 gives "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

uint64_t Fnv1a(std::string_view bytes, uint64_t hash) {
  // Read as unsigned, since a negative char would be sign-extended and flip the hash's upper bits
  // too.
  for (unsigned char ch : bytes) {
    hash ^= ch;
    hash *= 1099511628211ull;
  }
  return hash;
}

uint64_t HashOf(const StateSnapshot& state) {
  uint64_t h = kFnv1aStart;
  for (const auto& [name, value] : state) {
    h = Fnv1a(name, h);
    // Without the separators, "ab" with "c" would hash the same as "a" with "bc".
    h = Fnv1a("=", h);
    h = Fnv1a(value, h);
    h = Fnv1a("\n", h);
  }
  return h;
}

// Adds to `changed` and `gone` without clearing them. From {a:1, b:2} to {a:1, c:3} it adds c:3 to
// `changed` and b to `gone`.
void Changes(const StateSnapshot& from, const StateSnapshot& to, StateSnapshot& changed,
             std::vector<std::string>& gone) {
  for (const auto& [name, value] : to) {
    auto it = from.find(name);
    if (it == from.end() || it->second != value) changed[name] = value;
  }
  for (const auto& entry : from)
    if (!to.contains(entry.first)) gone.push_back(entry.first);
}

void Apply(StateSnapshot& state, const StateSnapshot& changed,
           const std::vector<std::string>& gone) {
  for (const auto& [name, value] : changed)
    state[name] = value;
  for (const std::string& name : gone)
    state.erase(name);
}

}  // namespace kl::replay
