/*
 * Gives the fuzz targets a shared engine run and a private assets tree to write into. Begin comes
 * first for each input; LoadScratchAsset then prepares the tree, writes the input there and loads
 * it by name. The run, the scratch directory and the mirrored tree are each made once per process
 * and reused by later inputs. Setup failures end in Die, so they abort the process rather than
 * pass unnoticed.
 */
#include "fuzz/support/fuzz_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log_capture.h"
#include "engine/core/runtime.h"
#include "engine/scene/build_settings.h"
#include "platform/asset.h"

namespace kl::fuzz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "fuzz: %s\n", why.c_str());
  std::abort();
}

// Makes `to` a real directory whose entries link to those of `from`, except the first
// component of `rest`, which is mirrored the same way with the remaining components.
void Mirror(const fs::path& from, const fs::path& to, const fs::path& rest) {
  fs::create_directories(to);
  auto component = rest.begin();
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    fs::path name = entry.path().filename();
    // Left out here because the recursion makes it a real directory; a link of that name would
    // send the target's writes into the game's own folder.
    if (component != rest.end() && name == *component) continue;
    fs::create_symlink(entry.path(), to / name);
  }
  // For "animators/clips" the top level links all but animators, the next all but clips, and the
  // last, with nothing left of `rest`, links each entry of clips.
  if (component == rest.end()) return;
  fs::path deeper;
  for (auto it = std::next(component); it != rest.end(); ++it)
    deeper /= *it;
  Mirror(from / *component, to / *component, deeper);
}

}  // namespace

void Begin() {
  static engine::Runtime* run = [] {
    engine::RunOptions options;
    options.echoLog = false;
    // Held by a static pointer and not deleted, so the runtime's destructor does not run at exit.
    return new engine::Runtime(options);
  }();
  (void)run;
  engine::ClearLog();
}

const std::string& ScratchDir() {
  // Removed when the process ends normally; a crashed run leaves it for a look.
  struct Scratch {
    std::string path = [] {
      std::string pattern = (fs::temp_directory_path() / "kl-fuzz-XXXXXX").string();
      // mkdtemp fills in the X's in place, so `pattern` then holds the real path.
      if (!mkdtemp(pattern.data())) Die("cannot make a scratch directory");
      return pattern;
    }();
    ~Scratch() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

std::string UseScratchAssets(std::string_view folder) {
  const fs::path assets = fs::path(ScratchDir()) / "assets";
  // Mirrored once, for the first folder asked for, so a target has to keep to one folder for the
  // whole process.
  if (!fs::exists(assets)) Mirror(KL_ASSETS_DIR, assets, fs::path(folder));
  std::string error = engine::BuildSettings::UseAssetsDir(assets.string());
  if (!error.empty()) Die(error);
  return (assets / folder).string();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Die("cannot write " + path);
}

std::shared_ptr<Asset> LoadScratchAsset(std::string_view folder, std::string_view file,
                                        const uint8_t* data, size_t size) {
  WriteFile(UseScratchAssets(folder) + "/" + std::string(file), data, size);
  return LoadAsset(folder, file);
}

}  // namespace kl::fuzz
