/*
 * Chooses the store's path in order of precedence: the given directory, then memory for scripted
 * or autoplay runs, then the user's data directory. An empty `file` with a true result means
 * memory.
 */
#include "app/lib/data_dir.h"

#include <cstdlib>
#include <system_error>

#include "platform/log.h"

namespace kl::app {

namespace {
constexpr const char* kStoreName = "prefs.db";

bool MakeDirectory(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The second test covers a path that exists but is no directory; `ec` may then be clear, so the
  // message adds its reason only when there is one.
  if (!ec && std::filesystem::is_directory(dir, ec)) return true;
  error = dir.string() + " cannot be used as a directory" + (ec ? " (" + ec.message() + ")" : "");
  return false;
}
}  // namespace

bool PrefsFile(const Options& options, std::filesystem::path& file, std::string& error) {
  file.clear();
  if (!options.dataDir.empty()) {
    if (!MakeDirectory(options.dataDir, error)) {
      error = "--data-dir: " + error;
      return false;
    }
    file = std::filesystem::path(options.dataDir) / kStoreName;
    return true;
  }
  // Leaving before the environment is read keeps such runs off the player's own store.
  if (!options.script.empty() || options.autoplay) return true;
  std::filesystem::path base;
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    Log::Error("neither XDG_DATA_HOME nor HOME is set; progress is kept in memory only");
    return true;
  }
  std::string why;
  if (!MakeDirectory(base / "knucklelane", why)) {
    Log::Error(why + "; progress is kept in memory only");
    return true;
  }
  file = base / "knucklelane" / kStoreName;
  return true;
}

}  // namespace kl::app
