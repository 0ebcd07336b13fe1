#pragma once
// What the fuzz targets share: one quiet headless run, and a scratch copy of the game's assets
// directory into which a target writes the file it then reads through the game's own loaders.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kl {
class Asset;
}

namespace kl::fuzz {

// Starts the run on first use (log kept, not echoed; in-memory preference store) and forgets
// the log lines of the previous input, so memory stays flat over millions of inputs.
void Begin();

// A scratch directory of this process (removed at exit).
const std::string& ScratchDir();

// Points the engine at a scratch assets directory that mirrors the game's own by links, except
// that `folder` (such as "prefabs" or "animators/clips") is a real directory holding links to the
// game's files of that kind, so a target can add its own file there. Returns that folder's path.
std::string UseScratchAssets(std::string_view folder);

// Replaces the file at `path` with `size` bytes of `data`; aborts when it cannot.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);

// Writes the input as `file` in the scratch assets' `folder` and loads it by that name through
// the loader of that kind of asset, from an empty cache. Returns the asset, or nullptr.
std::shared_ptr<Asset> LoadScratchAsset(std::string_view folder, std::string_view file,
                                        const uint8_t* data, size_t size);

}  // namespace kl::fuzz
