#pragma once
// Checked reading of the animation files: every failure records one message naming the file,
// the place in it (a JSON pointer) and the reason; the first failure is kept.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kl::engine {

class FileReader {
 public:
  explicit FileReader(std::string file) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }
  const std::string& Error() const { return error_; }

  // Records "file: place: reason" (unless a failure is already recorded); returns false.
  bool Fail(const std::string& place, const std::string& reason);
  // Records a message that already names its file and place; returns false.
  bool FailWith(const std::string& message);
  // Records "file: " + `placedReason` (a "place: reason" from the value readers); returns false.
  bool FailPlaced(const std::string& placedReason) { return FailWith(file_ + ": " + placedReason); }

  // `j` is a JSON object whose keys are all among `keys`.
  bool ObjectWithKeys(const nlohmann::json& j, const std::string& place,
                      std::initializer_list<std::string_view> keys);
  // Optional members of an object: left unchanged when absent.
  bool Number(const nlohmann::json& j, const char* key, const std::string& place, float& out);
  bool Flag(const nlohmann::json& j, const char* key, const std::string& place, bool& out);
  // A member that must be a non-empty text.
  bool Name(const nlohmann::json& j, const char* key, const std::string& place, std::string& out);
  // `j[key]`, when present, is a list; `out` points at it (nullptr when absent).
  bool List(const nlohmann::json& j, const char* key, const std::string& place,
            const nlohmann::json*& out);

 private:
  std::string file_;
  std::string error_;
};

}  // namespace kl::engine
