#include "app/lib/game_main.h"

#include <cstdio>

namespace kl::app {
int GameMain(int, char**) {
  std::puts("knucklelane");
  return 0;
}
}  // namespace kl::app
