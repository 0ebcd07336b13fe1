#pragma once
// The enemy count of the benchmark arena, as the command line's --enemies gives it. Process-wide,
// main thread only; reset between tests.
namespace kl::bot {

// Sets how many enemies the Arena scene's set-up creates; 0 or less: the scene's own count.
void SetArenaEnemyCount(int count);
// The count set, or 0 when none was.
int ArenaEnemyCount();

}  // namespace kl::bot
