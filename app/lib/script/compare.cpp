/*
 * Decides whether a live value satisfies an operator and a word from a script. ComparePlace
 * switches on the kind of the place's type, parses the word to suit, and passes the pair to
 * CompareNumbers, Apply, CompareTexts or JsonEqual. Two results stay separate throughout: the
 * returned bool tells whether a comparison could be made at all, and `holds` carries its outcome.
 * Kinds without an order go through Unordered before their word is read.
 */
#include "app/lib/script/compare.h"

#include <algorithm>
#include <cmath>

#include "app/lib/script/words.h"
#include "platform/input.h"

namespace kl::script {

using nlohmann::json;

namespace {

// Builds the six operators from == and < alone, so T needs no others. The comparison is exact,
// with no tolerance.
template <class T>
bool Apply(const T& a, CompareOp op, const T& b) {
  switch (op) {
    case CompareOp::Equal:
      return a == b;
    case CompareOp::NotEqual:
      return !(a == b);
    case CompareOp::Less:
      return a < b;
    case CompareOp::LessOrEqual:
      return a < b || a == b;
    case CompareOp::Greater:
      return b < a;
    case CompareOp::GreaterOrEqual:
      return b < a || a == b;
  }
  return false;
}

bool NearlyEqual(double a, double b) {
  // The 1.0 keeps the tolerance from shrinking to nothing near zero: 0 and 0.00005 are equal. For
  // larger values it scales: 1000 and 1000.05 differ by 0.05, within about 0.1, so they are equal
  // too.
  return std::fabs(a - b) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// JSON values equal, numbers nearly so.
bool JsonEqual(const json& a, const json& b) {
  // Tested before the general == so that numbers inside arrays and objects get the tolerance as
  // well: [0.1, 2] equals [0.10001, 2].
  if (a.is_number() && b.is_number()) return NearlyEqual(a.get<double>(), b.get<double>());
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!JsonEqual(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a.items()) {
      // With equal sizes, finding each key of a in b proves the key sets match, so no pass over b
      // is needed. contains must come first: [] on a const object requires the key to exist.
      if (!b.contains(k) || !JsonEqual(v, b[k])) return false;
    }
    return true;
  }
  return a == b;
}

// True means the comparison must be refused and `error` is set; for == and != it returns false and
// leaves `error` alone.
bool Unordered(const Place& place, CompareOp op, std::string& error) {
  if (!Ordering(op)) return false;
  error = place.text + " (" + place.type->name + ") has no order; compare it with == or !=";
  return true;
}

}  // namespace

std::optional<CompareOp> ParseOp(std::string_view word) {
  static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
      {"==", CompareOp::Equal},  {"!=", CompareOp::NotEqual},
      {"<", CompareOp::Less},    {"<=", CompareOp::LessOrEqual},
      {">", CompareOp::Greater}, {">=", CompareOp::GreaterOrEqual}};
  for (const auto& [text, op] : kOps) {
    if (word == text) return op;
  }
  return std::nullopt;
}

bool Ordering(CompareOp op) {
  return op != CompareOp::Equal && op != CompareOp::NotEqual;
}

bool CompareNumbers(double found, CompareOp op, double expected) {
  bool equal = NearlyEqual(found, expected);
  switch (op) {
    case CompareOp::Equal:
      return equal;
    case CompareOp::NotEqual:
      return !equal;
    case CompareOp::Less:
      // Near equality wins over strict order, so 0.50001 > 0.5 is false while >= and == are true.
      return found < expected && !equal;
    case CompareOp::LessOrEqual:
      return found < expected || equal;
    case CompareOp::Greater:
      return found > expected && !equal;
    case CompareOp::GreaterOrEqual:
      return found > expected || equal;
  }
  return false;
}

// Order is that of std::string, character by character: "10" is less than "9", and case matters.
bool CompareTexts(const std::string& found, CompareOp op, const std::string& expected) {
  return Apply(found, op, expected);
}

bool ComparePlace(const Place& place, CompareOp op, const std::string& word, bool& holds,
                  std::string& error) {
  if (!place.IsValue()) {
    error = place.text + " is an object or a component, not a value";
    return false;
  }
  const ValueType& type = *place.type;
  switch (type.kind) {
    case ValueKind::Int:
    case ValueKind::Float: {
      std::optional<double> expected = ParseNumber(word);
      if (!expected) {
        error = "expected a number to compare " + place.text + " with, found '" + word + "'";
        return false;
      }
      double found = type.kind == ValueKind::Int ? *static_cast<const int*>(place.value)
                                                 : *static_cast<const float*>(place.value);
      holds = CompareNumbers(found, op, *expected);
      return true;
    }
    case ValueKind::Enum:
    case ValueKind::Key: {
      const EnumInfo& info = type.kind == ValueKind::Key ? DescribeEnum(KeyCode{}) : *type.enumInfo;
      // A number is accepted even if no member has that value; only a word that is not a number is
      // looked up by name. Order operators then work on the underlying integers.
      std::optional<int> expected = ParseInt(word);
      if (!expected) {
        if (const int32_t* v = info.ValueOf(word)) expected = *v;
      }
      if (!expected) {
        error = "'" + word + "' is not a member of " + info.name;
        return false;
      }
      holds = Apply(*static_cast<const int32_t*>(place.value), op, *expected);
      return true;
    }
    case ValueKind::ObjectRef: {
      if (Unordered(place, op, error)) return false;
      Object* found = type.refGet(place.value);
      bool equal = false;
      if (word == "null") {
        // When the reference is null and the word is anything else, the word is not parsed at all:
        // == fails and != holds.
        equal = found == nullptr;
      } else if (found) {
        Target t;
        if (!ReadTarget(word, t, error)) return false;
        std::string none;
        // One match among the resolved places is enough. If the word resolves to nothing, equal
        // stays false and != holds.
        for (const Place& p : Resolve(t, none)) {
          Object* thing = p.Thing();
          auto* c = dynamic_cast<Component*>(found);
          // A reference to a component also matches a word that addresses the component's game
          // object.
          equal = equal || thing == found || (c && thing == &c->gameObject());
        }
      }
      holds = op == CompareOp::Equal ? equal : !equal;
      return true;
    }
    case ValueKind::Text:
    case ValueKind::AssetRef: {
      if (Unordered(place, op, error)) return false;
      json found = ReadPlace(place);
      // A value whose JSON form is not a string is compared as the text null, so the word null
      // matches it.
      std::string text = found.is_string() ? found.get<std::string>() : "null";
      holds = CompareTexts(text, op, word);
      return true;
    }
    default: {
      if (Unordered(place, op, error)) return false;
      json expected;
      if (!WordToJson(type, word, expected, error)) return false;
      bool equal = JsonEqual(ReadPlace(place), expected);
      holds = op == CompareOp::Equal ? equal : !equal;
      return true;
    }
  }
}

}  // namespace kl::script
