#pragma once
// The enemy count of the benchmark arena, as the command line's --enemies gives it. Process-wide,
// main thread only; reset between tests.
#include <optional>

namespace kl::bot {

// The most enemies --enemies asks for: twice the largest crowd the benchmarks fight (500), far
// past what a frame's budget holds.
inline constexpr int kMaxArenaEnemies = 1000;

// Sets how many enemies the Arena scene's set-up creates (0: an empty arena; counts below 0 read
// as 0); nullopt: the scene's own count.
void SetArenaEnemyCount(std::optional<int> count);
// The count set, or nullopt when none was.
std::optional<int> ArenaEnemyCount();

}  // namespace kl::bot
