#pragma once
// Replacing a file whole: the text goes to "<file>.tmp", which is synced and renamed over the
// file, and the directory is synced; a reader (or a crash, or a power cut) sees the old file or
// the new one, never a part.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kl::replay {

// Writes the pieces one after another. Returns why it failed, or an empty text; a failure before
// the rename leaves the file as it was (only the directory's sync comes after it).
std::string WriteFileAtomically(const std::filesystem::path& file,
                                std::initializer_list<std::string_view> pieces);

}  // namespace kl::replay
