#pragma once
// Addressing things from scripts: a target names objects, components or values.
//
//   /Name/Child             an object by its path from a scene root (active or not)
//   #Tag                    every active object with that tag
//   @Type                   the first component of that type, on active objects before others
//   /Path@Type, #Tag@Type   the first component of that type on each of those objects
//   WORD NAME               what a registered target word finds ("screen GameOver")
// followed by accessors:
//   .field                  a component's field, a record's field
//   .enabled                whether a component is enabled
//   .active .position .name .tag    of an object (also through one of its components)
//   .x .y .z / .r .g .b .a  a part of a vector or a colour
//   [7]                     an element of a list
// A field that refers to an object or a component leads on to it when more accessors follow.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/script/registry.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace kl::script {

// One thing a target names: an object, a component, or a value that can be read and written.
struct Place {
  GameObject* object = nullptr;     // the object itself, or the object that holds the rest
  Component* component = nullptr;   // the component, or the one whose field holds the value
  const ValueType* type = nullptr;  // set for values: the value's type and where it lives
  void* value = nullptr;
  // Properties such as `.active` are read into a copy that `value` points at; `apply` writes the
  // copy back after a change.
  std::shared_ptr<void> copy;
  std::function<void()> apply;
  std::string text;  // the target as far as it was followed, for messages

  bool IsValue() const { return type != nullptr; }
  // The object or component itself (nullptr for values).
  Object* Thing() const;
};

struct Accessor {
  std::string name;  // empty for an index
  size_t index = 0;
};

// A target as written, checked for form; resolved each time it is used.
struct Target {
  enum class Base { Path, Tag, Type, Word };
  Base base = Base::Path;
  std::string name;                // the path, tag, type or the registered word's name
  std::string word;                // Base::Word: the registered word
  const TypeInfo* type = nullptr;  // Base::Type, or the `@Type` after a path or tag
  std::vector<Accessor> accessors;
  std::string text;  // as written
};

// Whether a word starts a target ("/", "#", "@" or a registered target word).
bool StartsTarget(std::string_view word);
// Reads the target that starts at words[at] (two words for a registered target word) and moves
// `at` past it. False with `error` set when it is malformed or names an unknown component type.
bool ReadTarget(const Words& words, size_t& at, Target& target, std::string& error);
bool ReadTarget(std::string_view text, Target& target, std::string& error);

// Everything the target names now. When that is nothing, `found` says what was there instead.
std::vector<Place> Resolve(const Target& target, std::string& found);

// How a dump and messages name an object ("/Path") or a component ("/Path@Type").
std::string PathText(Object* thing);

// The value a place holds, as in a state dump (references as paths, enumerations by name).
nlohmann::json ReadPlace(const Place& place);
// Writes a script's word into a value place, converted to the value's type; false with `error`.
bool WritePlace(const Place& place, const std::string& word, std::string& error);
// The file form of a script's word for a value of `type` (see ReadValue in engine/scene/values.h):
// texts as they are, numbers and flags as such, enumerations by name or number, references and
// resources by name, anything else as JSON ("[1, 2, 3]"). False with `error` when it cannot be.
bool WordToJson(const ValueType& type, const std::string& word, nlohmann::json& out,
                std::string& error);

}  // namespace kl::script
