#pragma once
// A fast reader of well-formed JSON text, for the checked reader (json_reader.h) to try first.
// It takes what the library's parser takes and gives the same document (the same number kinds,
// the last of repeated keys, a leading byte order mark skipped), within kMaxJsonDepth levels.
// For anything else it gives up, and the library's parser reads the text again to say why: the
// game's files are large and almost always well-formed, and the library's parser, which keeps
// every character for its messages, took most of a level's start.
#include <nlohmann/json.hpp>
#include <string_view>

namespace kl::engine {

// Parses `text` into `out`; false when the text is not well-formed or nested too deep (`out` is
// then unspecified).
bool QuickParseJson(std::string_view text, nlohmann::json& out);

}  // namespace kl::engine
