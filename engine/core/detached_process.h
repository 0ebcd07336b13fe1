#pragma once
// Starting a program the game does not wait for (the desktop's web opener).
#include <string>
#include <vector>

namespace kl::engine {

// Starts `argv[0]` (looked up in PATH when it has no '/') with `argv` as its argument vector,
// never through a shell, as a grandchild that the system reaps: the game keeps no child process,
// so none is left a zombie. Returns once the program has started; false with `error` set when
// it could not be (not found, not executable, out of processes). Any thread.
bool StartDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace kl::engine
