#include "app/lib/bot/arena_settings.h"

#include "platform/statics.h"

namespace kl::bot {
namespace {
Static<int> enemyCount;
}  // namespace

void SetArenaEnemyCount(int count) {
  enemyCount = count > 0 ? count : 0;
}
int ArenaEnemyCount() {
  return enemyCount;
}

}  // namespace kl::bot
