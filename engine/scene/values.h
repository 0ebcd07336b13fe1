#pragma once
// Reading reflected values from their file form (JSON) and writing them back out, for scene and
// prefab files, data assets, scripts (set, expect) and state dumps.
//
// File forms: numbers, booleans and texts as themselves; vectors and colours as arrays
// ([x, y, z], [r, g, b(, a)]); curves as [[time, value(, in, out)], ...]; layer masks as a list
// of layer names; keys and enumerations by member name (or number); references to objects and
// components as the id of the object or component within the same file; assets by resource
// name; records as objects of their fields; lists as arrays; bound operations as
// {"target": id, "op": "Name", "arg": value}.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/reflect.h"

namespace kl::engine {

// Resolves what a file or a script writes for a reference to an object or component.
// Returns nullptr and sets `error` when it names nothing.
using RefResolver = std::function<Object*(const nlohmann::json& j, std::string& error)>;

// Reads `j` into the value of type `type` at `value`. On failure returns false and sets `error`
// to "<place>: <reason>", `place` being the JSON pointer of `j` within its file.
bool ReadValue(const ValueType& type, void* value, const nlohmann::json& j, const RefResolver& refs,
               const std::string& place, std::string& error);

// Reads every member of `j` into the fields of a reflected object; an unknown field is an error.
bool ReadFields(const TypeInfo& type, void* self, const nlohmann::json& j, const RefResolver& refs,
                const std::string& place, std::string& error,
                const std::vector<std::string>& reservedKeys = {});

// The file form of a value. References come out as the referent's path ("/Root/Child") or,
// for components, "path@Type"; empty references as null.
nlohmann::json WriteValue(const ValueType& type, const void* value);
nlohmann::json WriteFields(const TypeInfo& type, const void* self);

// The path of an object from its scene root, "/Root/Child".
std::string PathOf(const GameObject& object);

}  // namespace kl::engine
