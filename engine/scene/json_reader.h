#pragma once
// Reading the game's JSON files (scenes, prefabs, data assets, animation files, sound recipes,
// picture descriptions, build settings) with one set of checks and one form of error:
//
//   "<file>: <place>: <reason>"
//
// where the place is the JSON pointer of the faulty value ("/" for the whole file), or, for
// text that does not parse, "<file>: parse error at line L, column C: <reason>".
//
// Parsing refuses what the readers cannot hold: nesting deeper than kMaxJsonDepth (the readers
// and the value copies recurse once per level) and numbers outside the range of a double.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kl::engine {

// Deepest nesting of lists and objects in a file; an object inside a "children" list is two.
constexpr int kMaxJsonDepth = 200;

// Parses `text`, read from `file`. On failure returns null and sets `error`.
nlohmann::json ParseJson(std::string_view text, const std::string& file, std::string& error);
// Reads and parses a file. On failure returns null and sets `error`.
nlohmann::json ParseJsonFile(const std::string& path, std::string& error);

// "<place>: <reason>", the root's place being "/".
std::string Placed(const std::string& place, const std::string& reason);
// The reason given for a key that a reader does not know.
std::string UnknownKey(const std::string& key);
// The first member of the object `j` whose key is not among `keys`, or nullptr.
const std::string* FirstUnknownKey(const nlohmann::json& j,
                                   std::initializer_list<std::string_view> keys);

// Numbers as the engine holds them: false when `j` is no number or does not fit (a float
// beyond ±3.4e38 would become infinite, an int beyond 32 bits would wrap). ToInt takes a whole
// number also when written with a fraction part ("2.0"), and refuses any other fraction.
bool ToFloat(const nlohmann::json& j, float& out);
bool ToInt(const nlohmann::json& j, int& out);
// The reason given for a number that ToFloat refuses.
std::string OutOfRange(const nlohmann::json& j);

// A JSON value as text, for messages and dumps: text that is not valid UTF-8 (from a script or
// a store) comes out with U+FFFD in place of the bad bytes instead of failing.
std::string JsonText(const nlohmann::json& j, int indent = -1);

// A checked read of one file: every failure records "<file>: <place>: <reason>", and the first
// failure is the one kept.
class JsonReader {
 public:
  explicit JsonReader(std::string file) : file_(std::move(file)) {}

  const std::string& Error() const { return error_; }
  bool Ok() const { return error_.empty(); }

  // Reads and parses the reader's file into `out`; false after recording why it could not.
  bool Parse(nlohmann::json& out);

  // Records "file: place: reason"; returns false.
  bool Fail(const std::string& place, const std::string& reason) {
    return FailIn(file_, place, reason);
  }
  // The same for another file read as part of this one (a prefab that a scene instances).
  bool FailIn(const std::string& file, const std::string& place, const std::string& reason);
  // Records a message that already names its file and place (a parse error); returns false.
  bool FailWith(const std::string& message);
  // Records "file: " + `placedReason` (a "place: reason" from the value readers); returns false.
  bool FailPlaced(const std::string& placedReason) { return FailWith(file_ + ": " + placedReason); }

  // `j` is a JSON object whose keys are all among `keys`.
  bool ObjectWithKeys(const nlohmann::json& j, const std::string& place,
                      std::initializer_list<std::string_view> keys, const char* expected = nullptr);
  // Optional members of an object: left unchanged when absent.
  bool Number(const nlohmann::json& j, const char* key, const std::string& place, float& out);
  bool Flag(const nlohmann::json& j, const char* key, const std::string& place, bool& out);
  // A member that must be a non-empty text.
  bool Name(const nlohmann::json& j, const char* key, const std::string& place, std::string& out);
  // `j[key]`, when present, is a list; `out` points at it (nullptr when absent).
  bool List(const nlohmann::json& j, const char* key, const std::string& place,
            const nlohmann::json*& out);
  // `j[key]`, when present, is a list of texts, appended to `out`.
  bool Texts(const nlohmann::json& j, const char* key, const std::string& place,
             std::vector<std::string>& out);

 private:
  std::string file_;
  std::string error_;
};

}  // namespace kl::engine
