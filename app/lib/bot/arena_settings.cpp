/*
 * Keeps one optional enemy count for the process, clamped when set so that readers never see a
 * negative.
 */
#include "app/lib/bot/arena_settings.h"

#include <algorithm>

#include "platform/statics.h"

namespace kl::bot {
namespace {
Static<std::optional<int>> enemyCount;
}  // namespace

void SetArenaEnemyCount(std::optional<int> count) {
  if (count) count = std::max(*count, 0);
  enemyCount = count;
}
std::optional<int> ArenaEnemyCount() {
  return enemyCount;
}

}  // namespace kl::bot
