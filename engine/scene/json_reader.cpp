/*
 * Turns JSON text into a document and checks values out of it, reporting a fault as one message
 * with its file and place. ParseJson lets the quick parser try first; when that refuses, the
 * library's event parser reads the same text through CountingIterator and feeds DocumentBuilder,
 * which ends up holding either the document or the reason. JsonReader builds on this: its checks
 * report through FailWith, which keeps the first message and returns false, so a reader can chain
 * checks with && or ask Ok() at the end.
 */
#include "engine/scene/json_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/scene/json_quick_parser.h"

namespace kl::engine {

using nlohmann::json;

namespace {

// A character iterator that counts what the parser has taken, so that faults found while
// building (too deep) can say where they are.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The count is held by pointer, so the copies of the iterator that the parser makes all add to
  // the caller's one counter.
  CountingIterator(const char* at, size_t* taken) : at_(at), taken_(taken) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*taken_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  size_t* taken_;
};

// "line L, column C" of the last of the first `taken` characters of `text`.
std::string LineAndColumn(std::string_view text, size_t taken) {
  size_t at = std::min(taken, text.size());
  at = at == 0 ? 0 : at - 1;
  std::string_view before = text.substr(0, at);
  size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  size_t lastBreak = before.rfind('\n');
  size_t column = at - (lastBreak == std::string_view::npos ? 0 : lastBreak + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document from the parser's events, refusing nesting deeper than kMaxJsonDepth.
class DocumentBuilder {
 public:
  DocumentBuilder(std::string_view text, const size_t& taken) : text_(text), taken_(taken) {}

  json& Root() { return root_; }
  const std::string& Reason() const { return reason_; }

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(json::number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(v) != nullptr; }
  bool string(json::string_t& v) { return Put(std::move(v)) != nullptr; }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) { return Open(json::object()); }
  // One key is enough although objects nest: Put uses it to make the slot for a value before the
  // keys inside that value arrive.
  bool key(json::string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
    // The library's parse errors name the line and column ("parse error at line 2, column 16:
    // ..."); its other faults (a number beyond a double's range) get them here.
    std::string what = e.what();
    // Cuts off the library's bracketed prefix, whose "parse_error" has an underscore and so does
    // not match here.
    if (auto p = what.find("parse error"); p != std::string::npos) {
      reason_ = what.substr(p);
    } else {
      // "[json.exception.out_of_range.406] number overflow parsing '1e999'" keeps only what
      // follows the bracket.
      if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
      reason_ = "parse error at " + LineAndColumn(text_, position) + ": " + what;
    }
    return false;
  }

 private:
  // Stores a value in the innermost open list or object, or as the root, and returns where it now
  // lies. The pointers in `open_` stay valid because only the innermost container grows: a
  // push_back may move its elements, but none of those is open at that time.
  json* Put(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // A repeated key finds its earlier slot and overwrites it, so {"a": 1, "a": 2} gives 2.
    json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Open(json empty) {
    // Checked before the new level is added: 200 may be open, the 201st is refused. Returning
    // false stops the parser without a call to parse_error, so the reason has to be set here.
    if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      reason_ = "parse error at " + LineAndColumn(text_, taken_) + ": nested deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    open_.push_back(Put(std::move(empty)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  const size_t& taken_;
  json root_;
  std::vector<json*> open_;  // the lists and objects being filled, innermost last
  std::string key_;
  std::string reason_;
};

}  // namespace

json ParseJson(std::string_view text, const std::string& file, std::string& error) {
  // A refusal here is not yet an error. What `quick` holds is then unspecified, so the builder
  // below starts from an empty document.
  if (json quick; QuickParseJson(text, quick)) return quick;
  size_t taken = 0;
  DocumentBuilder builder(text, taken);
  CountingIterator begin(text.data(), &taken);
  CountingIterator end(text.data() + text.size(), &taken);
  if (!json::sax_parse(begin, end, &builder)) {
    error = file + ": " + builder.Reason();
    return nullptr;
  }
  // Root() gives a reference, so without the move the whole document would be copied.
  return std::move(builder.Root());
}

json ParseJsonFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return nullptr;
  }
  // An empty file leaves this text empty, which ParseJson then reports as a parse error.
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), path, error);
}

std::string Placed(const std::string& place, const std::string& reason) {
  return (place.empty() ? "/" : place) + ": " + reason;
}

std::string UnknownKey(const std::string& key) {
  return "unknown key '" + key + "'";
}

// The result points at the key inside `j`, so it lasts no longer than `j` does. Members come in
// key order, not file order: with "z" and "b" both unknown, "b" is returned.
const std::string* FirstUnknownKey(const json& j, std::initializer_list<std::string_view> keys) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) return &it.key();
  }
  return nullptr;
}

bool ToFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  double v = j.get<double>();
  // Tested as a double, before the cast could overflow, and written as a negation so that NaN is
  // refused too.
  if (!(std::fabs(v) <= FLT_MAX)) return false;
  out = static_cast<float>(v);
  return true;
}

bool ToInt(const json& j, int& out) {
  // Must come before the signed case: is_number_integer() is also true for unsigned numbers, and
  // 18446744073709551615 read as signed would pass as -1.
  if (j.is_number_unsigned()) {
    if (j.get<json::number_unsigned_t>() > static_cast<json::number_unsigned_t>(INT_MAX)) {
      return false;
    }
    out = static_cast<int>(j.get<json::number_unsigned_t>());
    return true;
  }
  if (j.is_number_integer()) {
    json::number_integer_t v = j.get<json::number_integer_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (!j.is_number_float()) return false;
  double v = j.get<double>();
  // The range comes first, so that the cast below is defined; NaN fails it as well. 2.5 is in
  // range but differs from its floor, 2.
  if (!(v >= INT_MIN && v <= INT_MAX) || v != std::floor(v)) return false;
  out = static_cast<int>(v);
  return true;
}

std::string OutOfRange(const json& j) {
  return "the number " + JsonText(j) + " is out of range";
}

std::string JsonText(const json& j, int indent) {
  return j.dump(indent, ' ', false, json::error_handler_t::replace);
}

bool JsonReader::Parse(json& out) {
  std::string error;
  out = ParseJsonFile(file_, error);
  // Success is judged by the message, not by `out`: a file holding just null parses well and also
  // gives a null value.
  return error.empty() || FailWith(error);
}

bool JsonReader::FailIn(const std::string& file, const std::string& place,
                        const std::string& reason) {
  return FailWith(file + ": " + Placed(place, reason));
}

bool JsonReader::FailWith(const std::string& message) {
  if (error_.empty()) error_ = message;
  return false;
}

bool JsonReader::ObjectWithKeys(const json& j, const std::string& place,
                                std::initializer_list<std::string_view> keys,
                                const char* expected) {
  if (!j.is_object()) return Fail(place, expected ? expected : "expected an object");
  if (const std::string* key = FirstUnknownKey(j, keys)) {
    return Fail(place + "/" + *key, UnknownKey(*key));
  }
  return true;
}

bool JsonReader::Number(const json& j, const char* key, const std::string& place, float& out) {
  // find() on a value that is not an object gives end(), so such a `j` passes as one without the
  // key. Callers that must refuse it check its kind first.
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return Fail(place + "/" + key, "expected a number");
  if (!ToFloat(*it, out)) return Fail(place + "/" + key, OutOfRange(*it));
  return true;
}

bool JsonReader::Flag(const json& j, const char* key, const std::string& place, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_boolean()) return Fail(place + "/" + key, "expected true or false");
  out = it->get<bool>();
  return true;
}

bool JsonReader::Name(const json& j, const char* key, const std::string& place, std::string& out) {
  auto it = j.find(key);
  // There is no member to point at, so the place is that of the object itself; a wrong value is
  // reported at its own place below.
  if (it == j.end()) return Fail(place, std::string("missing \"") + key + "\"");
  if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    return Fail(place + "/" + key, "expected a name");
  }
  out = it->get<std::string>();
  return true;
}

bool JsonReader::List(const json& j, const char* key, const std::string& place, const json*& out) {
  out = nullptr;
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array()) return Fail(place + "/" + key, "expected a list");
  // Points into `j`, which must outlive the use of the list and keep it in place.
  out = &*it;
  return true;
}

bool JsonReader::Texts(const json& j, const char* key, const std::string& place,
                       std::vector<std::string>& out) {
  const json* list = nullptr;
  if (!List(j, key, place, list)) return false;
  // An absent list is null and ends the loop at once. A fault midway keeps what was already
  // appended: ["a", 3] leaves "a" in `out` and reports index 1.
  for (size_t i = 0; list && i < list->size(); ++i) {
    if (!(*list)[i].is_string()) {
      return Fail(place + "/" + key + "/" + std::to_string(i), "expected a text");
    }
    out.push_back((*list)[i].get<std::string>());
  }
  return true;
}

}  // namespace kl::engine
