// The level save's writer: the main thread hands it texts while its own thread writes them.
// Also built and run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/lib/replay/background_writer.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so a missing save shows up as a failed
// comparison.
std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path FreshDir(const char* name) {
  // The process id keeps test processes running at the same time out of each other's directories.
  fs::path dir =
      fs::path(::testing::TempDir()) / (std::string("kl_") + name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(SaveWriterThreads, TheFileEndsAsTheLastRequestAskedWhileWritesRunBehind) {
  const fs::path dir = FreshDir("save_writer");
  const fs::path file = dir / "save";
  {
    // The callback's result goes ahead of the contents: "second 199" has 10 characters, so the
    // file starts with "10\n".
    kl::replay::BackgroundWriter writer(
        file, [](std::string_view contents) { return std::to_string(contents.size()) + "\n"; });
    for (int i = 0; i < 200; ++i)
      writer.Write("second " + std::to_string(i));
    // Writes happen on the writer's own thread, so the file is read only after this returns.
    writer.Wait();
    EXPECT_EQ(ReadWhole(file), "10\nsecond 199");
    writer.Write("gone soon");
    writer.Remove();
    writer.Wait();
    EXPECT_FALSE(fs::exists(file));
    // No Wait here: the closing brace destroys the writer with this request possibly still
    // pending, and the 26 characters must still reach the file.
    writer.Write("written as the writer ends");
  }
  EXPECT_EQ(ReadWhole(file), "26\nwritten as the writer ends") << "what waits is carried out";
  EXPECT_FALSE(fs::exists(dir / "save.tmp"));
  fs::remove_all(dir);
}

TEST(SaveWriterThreads, AFileThatCannotBeWrittenIsToldOnceUntilAWriteWorksAgain) {
  const fs::path dir = FreshDir("save_writer_failing");
  // "missing" is not created yet, which makes the first two writes fail.
  const fs::path file = dir / "missing" / "save";
  kl::replay::BackgroundWriter writer(file, [](std::string_view) { return std::string(); });
  writer.Write("a");
  writer.Wait();
  // Fails before the first failure is taken, so two failures must yield one message.
  writer.Write("b");
  writer.Wait();
  EXPECT_NE(writer.TakeFailure(), "");
  EXPECT_EQ(writer.TakeFailure(), "") << "told once";
  fs::create_directories(file.parent_path());
  writer.Write("c");
  writer.Wait();
  EXPECT_EQ(ReadWhole(file), "c");
  EXPECT_EQ(writer.TakeFailure(), "");
  fs::remove_all(dir);
}

}  // namespace
