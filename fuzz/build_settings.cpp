// The project settings file (build.json): the scenes in build order and the layer names.
#include <filesystem>

#include "engine/scene/build_settings.h"
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  static const std::string dir = [] {
    std::string d = kl::fuzz::ScratchDir() + "/settings";
    std::filesystem::create_directories(d);
    return d;
  }();
  kl::fuzz::WriteFile(dir + "/build.json", data, size);
  kl::engine::BuildSettings::UseAssetsDir(dir);
  return 0;
}
