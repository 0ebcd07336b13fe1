/*
 * Builds a temporary assets folder out of links around one replaced file and points the engine at
 * it. The destructor points the engine back before it deletes the folder. Deleting removes the
 * links, not the files behind them.
 */
#include "support/economy_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/build_settings.h"

namespace kl::test {

namespace fs = std::filesystem;

namespace {
// Links every entry of `from` into `to`, but for the one called `except`.
void LinkAll(const fs::path& from, const fs::path& to, const std::string& except) {
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    if (entry.path().filename() != except) {
      fs::create_symlink(entry.path(), to / entry.path().filename());
    }
  }
}
}  // namespace

EconomyFile::EconomyFile(const std::string& text) {
  static int made = 0;
  dir_ = ::testing::TempDir() + "/kl_economy_" + std::to_string(getpid()) + "_" +
         std::to_string(++made);
  fs::remove_all(dir_);
  fs::create_directories(fs::path(dir_) / "data");
  // "data" is left out because it must be a real folder here. Economy.json is left out below,
  // since writing through a link would overwrite the game's own file.
  LinkAll(KL_ASSETS_DIR, dir_, "data");
  LinkAll(fs::path(KL_ASSETS_DIR) / "data", fs::path(dir_) / "data", "Economy.json");
  std::ofstream(Path(), std::ios::binary) << text;
  EXPECT_EQ(engine::BuildSettings::UseAssetsDir(dir_), "");
}

EconomyFile::~EconomyFile() {
  engine::BuildSettings::UseAssetsDir(KL_ASSETS_DIR);
  fs::remove_all(dir_);
}

nlohmann::json EconomyFile::Game() {
  return nlohmann::json::parse(std::ifstream(std::string(KL_ASSETS_DIR) + "/data/Economy.json"));
}

}  // namespace kl::test
