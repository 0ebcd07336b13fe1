#pragma once
// The command line the asset tools share: `TOOL [--check] ASSETS_DIR`. With --check a tool
// writes nothing and exits 1 when a checked-in file is not what it would write now.
#include <iostream>
#include <optional>
#include <string>

namespace tools {

struct AssetToolArgs {
  bool check = false;
  std::string assets;
};

// The arguments, or nothing after printing the usage line for `tool` to standard error.
inline std::optional<AssetToolArgs> ReadAssetToolArgs(const char* tool, int argc, char** argv) {
  AssetToolArgs args;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--check") {
      args.check = true;
    } else {
      args.assets = arg;
    }
  }
  if (args.assets.empty()) {
    std::cerr << "usage: " << tool << " [--check] ASSETS_DIR\n";
    return std::nullopt;
  }
  return args;
}

}  // namespace tools
