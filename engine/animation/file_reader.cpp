/*
 * Checks the shape of parsed JSON and copies values out, turning a mismatch into a false return
 * and a stored message. A failed check goes through Fail, which builds the text, to FailWith,
 * which keeps it, so a caller can chain checks and stop at the first false. ObjectWithKeys belongs
 * first: the member readers treat a non-object as one with no members.
 */
#include "engine/animation/file_reader.h"

#include <algorithm>

namespace kl::engine {

using nlohmann::json;

bool FileReader::Fail(const std::string& place, const std::string& reason) {
  return FailWith(file_ + ": " + (place.empty() ? "/" : place) + ": " + reason);
}

bool FileReader::FailWith(const std::string& message) {
  if (error_.empty()) error_ = message;
  return false;
}

bool FileReader::ObjectWithKeys(const json& j, const std::string& place,
                                std::initializer_list<std::string_view> keys) {
  if (!j.is_object()) return Fail(place, "expected an object");
  for (const auto& [key, value] : j.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      return Fail(place + "/" + key, "unknown key '" + key + "'");
    }
  }
  return true;
}

bool FileReader::Number(const json& j, const char* key, const std::string& place, float& out) {
  // The key is tested before j[key] because indexing a const json object with a missing key is
  // undefined behaviour.
  if (!j.contains(key)) return true;
  if (!j[key].is_number()) return Fail(place + "/" + key, "expected a number");
  out = j[key].get<float>();
  return true;
}

bool FileReader::Flag(const json& j, const char* key, const std::string& place, bool& out) {
  if (!j.contains(key)) return true;
  if (!j[key].is_boolean()) return Fail(place + "/" + key, "expected true or false");
  out = j[key].get<bool>();
  return true;
}

bool FileReader::Name(const json& j, const char* key, const std::string& place, std::string& out) {
  if (!j.contains(key)) return Fail(place, std::string("missing \"") + key + "\"");
  if (!j[key].is_string() || j[key].get<std::string>().empty()) {
    return Fail(place + "/" + key, "expected a name");
  }
  out = j[key].get<std::string>();
  return true;
}

bool FileReader::List(const json& j, const char* key, const std::string& place, const json*& out) {
  // Cleared first, so a failed check also leaves nullptr. Otherwise out points into j and is valid
  // only while j lives unchanged.
  out = nullptr;
  if (!j.contains(key)) return true;
  if (!j[key].is_array()) return Fail(place + "/" + key, "expected a list");
  out = &j[key];
  return true;
}

}  // namespace kl::engine
