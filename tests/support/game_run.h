#pragma once
// Running the game's main in the test process, as the command line would, and fresh scratch
// paths for what such a run reads and writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/game_main.h"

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

// A path under the test temporary folder that no other test process uses (CTest runs tests side
// by side); whatever was left there by an earlier run is removed.
inline std::filesystem::path FreshTempPath(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(testing::TempDir()) /
                            ("kl_test_" + std::to_string(getpid()) + "_" + name);
  std::filesystem::remove_all(p);
  return p;
}

}  // namespace kl::test
