// The level data tool: builds the layouts of all sixty levels from the difficulty table
// (assets/levels/difficulty.json) and writes the level scene of each mode: assets/scenes/Game.json,
// Game2.json and Game3.json, twenty layouts each.
//
//   leveldata ASSETS_DIR           write the documents
//   leveldata --check ASSETS_DIR   exit 1 (naming the stale files) when a written document
//                                  differs from what the table gives now
// Exit status 2: the table cannot be read or is not valid (the reason is printed).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/common/asset_tool_args.h"
#include "tools/leveldata/layout.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<tools::AssetToolArgs> args = tools::ReadAssetToolArgs("leveldata", argc, argv);
  if (!args) return 2;
  const bool check = args->check;
  const std::string& assets = args->assets;
  std::string error;
  std::vector<leveldata::Document> documents = leveldata::BuildAll(assets, error);
  if (!error.empty()) {
    std::cerr << "leveldata: " << error << "\n";
    return 2;
  }
  int stale = 0;
  for (const leveldata::Document& doc : documents) {
    std::filesystem::path path = std::filesystem::path(assets) / doc.relativePath;
    if (check) {
      if (ReadFile(path) != doc.text) {
        std::cerr << "leveldata: " << path.string()
                  << " is stale; run build/tools/leveldata assets\n";
        ++stale;
      }
      continue;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.text;
    if (!out) {
      std::cerr << "leveldata: cannot write " << path.string() << "\n";
      return 2;
    }
    std::cout << "wrote " << path.string() << "\n";
  }
  return stale > 0 ? 1 : 0;
}
