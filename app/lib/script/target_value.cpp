// Converting values between a target's places and a script's words.
#include "app/lib/script/target.h"

#include "app/lib/script/words.h"
#include "engine/scene/values.h"

namespace kl::script {

using nlohmann::json;

// Values are read as JSON, while objects and components are read as their path text.
json ReadPlace(const Place& place) {
  if (place.IsValue()) return engine::WriteValue(*place.type, place.value);
  return PathText(place.Thing());
}

bool WordToJson(const ValueType& type, const std::string& word, json& out, std::string& error) {
  switch (type.kind) {
    case ValueKind::Int:
    case ValueKind::Float:
      // The whole-number reading is tried first, so "3" becomes a JSON integer even for a float.
      // "0.25", or a number too large for an int, becomes a double.
      if (auto i = ParseInt(word)) {
        out = *i;
      } else if (auto n = ParseNumber(word)) {
        out = *n;
      } else {
        error = "expected a number, found '" + word + "'";
        return false;
      }
      return true;
    case ValueKind::Bool:
      if (word != "true" && word != "false") {
        error = "expected true or false, found '" + word + "'";
        return false;
      }
      out = word == "true";
      return true;
    case ValueKind::Text:
      out = word;
      return true;
    case ValueKind::Key:
    case ValueKind::Enum:
      if (auto i = ParseInt(word)) {
        out = *i;
      } else {
        out = word;
      }
      return true;
    case ValueKind::ObjectRef:
    case ValueKind::AssetRef:
      // The word null clears a reference. Other words stay strings, and for object references the
      // resolver in WritePlace reads them as targets.
      out = word == "null" ? json(nullptr) : json(word);
      return true;
    default:
      // Parsing is told not to throw. Text that is not JSON comes back discarded and is then
      // passed on as a plain string.
      out = json::parse(word, nullptr, false);
      if (out.is_discarded()) out = word;
      return true;
  }
}

bool WritePlace(const Place& place, const std::string& word, std::string& error) {
  if (!place.IsValue()) {
    error = place.text + " is not a value";
    return false;
  }
  json j;
  if (!WordToJson(*place.type, word, j, error)) return false;
  engine::RefResolver refs = [](const json& ref, std::string& why) -> Object* {
    Target t;
    if (!ref.is_string() || !ReadTarget(ref.get<std::string>(), t, why)) return nullptr;
    // When a target matches several places, the reference takes the first.
    std::vector<Place> found = Resolve(t, why);
    if (found.empty()) return nullptr;
    if (found.front().IsValue()) {
      why = ref.get<std::string>() + " is not an object or a component";
      return nullptr;
    }
    return found.front().Thing();
  };
  if (!engine::ReadValue(*place.type, place.value, j, refs, place.text, error)) return false;
  // For a property, ReadValue has filled only the copy, and this hands it to the setter. The
  // return above means a failed read never reaches the setter.
  if (place.apply) place.apply();
  return true;
}

}  // namespace kl::script
