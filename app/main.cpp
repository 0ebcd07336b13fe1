/*
 * Hands the command line to GameMain and exits with its status.
 */
#include "app/lib/game_main.h"

int main(int argc, char** argv) {
  return kl::app::GameMain(argc, argv);
}
