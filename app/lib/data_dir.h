#pragma once
// Where a run keeps its preference store.
#include <filesystem>
#include <string>

#include "app/lib/options.h"

namespace kl::app {

// The preference store file of a run: DIR/prefs.db for --data-dir DIR (the directory is created
// when missing); empty (a fresh store in memory) for a scripted or autoplay run without
// --data-dir; otherwise $XDG_DATA_HOME/knucklelane/prefs.db, or ~/.local/share/knucklelane/
// prefs.db. Returns false with `error` set when --data-dir cannot be used; the user's own data
// directory falls back to memory, with an error log line, when it cannot be made.
bool PrefsFile(const Options& options, std::filesystem::path& file, std::string& error);

}  // namespace kl::app
