#pragma once
// The game state a replay checks, in one place: a flat, ordered list of named values. Version
// kStateVersion of it holds
//  - "clock.gameTime", "clock.timeScale", "scene": the clock and the active scene;
//  - for every active object tagged "Player" or "Enemy" or carrying one of the state components
//    (HealthSystem, UnitState, EnemyWaveSystem, HealthPickup, WeaponPickup), under its label
//    (its name, then "#2", "#3" … for later objects of the same name in the walk order):
//    "LABEL.position", "LABEL.yaw" and every field of its state components as
//    "LABEL.Type.field" (health, state, the wave and so on);
//  - "prefs.KEY" for every key of the preference store: "int N", "float X" or "text \"…\"".
// Numbers are written with the digits that read back to the same value, so equal texts mean
// equal states. A change to what is listed here, or to how it is written, bumps kStateVersion.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kl::replay {

constexpr int kStateVersion = 1;

using StateSnapshot = std::map<std::string, std::string>;

StateSnapshot TakeSnapshot();

// A number with the digits that read back to the same value (17 for a double, 9 for a float).
std::string ExactText(double v);
std::string ExactText(float v);

constexpr uint64_t kFnv1aStart = 14695981039346656037ull;
// FNV-1a (64 bits) of `bytes`, going on from `hash`.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = kFnv1aStart);

// A hash as 16 lower-case hexadecimal digits.
std::string HashText(uint64_t hash);

// FNV-1a (64 bits) over "name=value\n" for every entry in order.
uint64_t HashOf(const StateSnapshot& state);

// What turns `from` into `to`: the entries that are new or changed, and the names gone.
void Changes(const StateSnapshot& from, const StateSnapshot& to, StateSnapshot& changed,
             std::vector<std::string>& gone);
void Apply(StateSnapshot& state, const StateSnapshot& changed,
           const std::vector<std::string>& gone);

}  // namespace kl::replay
