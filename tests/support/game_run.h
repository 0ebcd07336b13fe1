#pragma once
// Running the game's main in the test process, as the command line would (scratch paths for
// what such a run reads and writes: support/scratch_files.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/game_main.h"
#include "support/scratch_files.h"

namespace kl::test {

// What a run of the game's main returned and printed.
struct Ran {
  int status;
  std::string out;
  std::string err;
};

// Runs the game's main with these arguments (the program name is added), capturing its output.
inline Ran RunGameMain(std::vector<std::string> args) {
  args.insert(args.begin(), "knucklelane");
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = kl::app::GameMain(static_cast<int>(argv.size()), argv.data());
  std::string out = testing::internal::GetCapturedStdout();
  return {status, out, testing::internal::GetCapturedStderr()};
}

}  // namespace kl::test
