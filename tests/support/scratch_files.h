#pragma once
// Files for tests: a scratch path of this test process, and reading or writing a file whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kl::test {

// A path under the test temporary folder that no other test process uses (CTest runs tests side
// by side); whatever was left there by an earlier run is removed.
inline std::filesystem::path FreshTempPath(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(testing::TempDir()) /
                            ("kl_test_" + std::to_string(getpid()) + "_" + name);
  std::filesystem::remove_all(p);
  return p;
}

// The file's bytes, or an empty text when it cannot be read.
inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file with these bytes.
inline void WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kl::test
