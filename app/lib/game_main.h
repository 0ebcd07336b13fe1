#pragma once
// The game's entry point: parses the command line and runs the game windowed, headless,
// scripted or with the bot. Returns the process exit status.
namespace kl::app {
int GameMain(int argc, char** argv);
}
