// Reading a target as written: its base (path, tag, type or a registered word) and accessors.
#include "app/lib/script/target.h"

#include "app/lib/script/words.h"

namespace kl::script {

namespace {

// Reads a name up to (not including) any of `stops`.
std::string TakeName(std::string_view text, size_t& at, std::string_view stops) {
  // Without a stop the name runs to the end of the text. `at` is left on the stop itself, so the
  // caller can see which character ended the name.
  size_t end = text.find_first_of(stops, at);
  if (end == std::string_view::npos) end = text.size();
  std::string name(text.substr(at, end - at));
  at = end;
  return name;
}

// Expects `at` just past the '@'. Only component types pass, because Bases looks the type up among
// the components of objects.
bool ReadType(std::string_view text, size_t& at, const TypeInfo*& type, std::string& error) {
  std::string name = TakeName(text, at, ".[");
  type = TypeInfo::Find(name);
  if (!type || type->kind != TypeKind::Component) {
    error = "no component type '" + name + "'";
    return false;
  }
  return true;
}

// Each round starts on '.' or '['. An entry with an empty name means an index, which is how Step
// tells the two apart, so an empty name after '.' has to be refused here. ".items[2].hp" becomes
// {"items", 0}, {"", 2}, {"hp", 0}.
bool ReadAccessors(std::string_view text, size_t at, std::vector<Accessor>& out,
                   std::string& error) {
  while (at < text.size()) {
    char c = text[at++];
    if (c == '.') {
      std::string name = TakeName(text, at, ".[");
      if (name.empty()) {
        error = "a name must follow '.' in '" + std::string(text) + "'";
        return false;
      }
      out.push_back({name, 0});
    } else if (c == '[') {
      size_t close = text.find(']', at);
      // A missing ']' gives nullopt before any substring is taken. A negative index is refused
      // below, ahead of the cast that would turn it into a huge size_t.
      std::optional<int> index =
          close == std::string_view::npos ? std::nullopt : ParseInt(text.substr(at, close - at));
      if (!index || *index < 0) {
        error = "expected an index such as [0] in '" + std::string(text) + "'";
        return false;
      }
      out.push_back({"", static_cast<size_t>(*index)});
      at = close + 1;
    } else {
      error = "unexpected '" + std::string(1, c) + "' in '" + std::string(text) + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

bool StartsTarget(std::string_view word) {
  if (word.empty()) return false;
  if (word[0] == '/' || word[0] == '#' || word[0] == '@') return true;
  return FindTarget(word) != nullptr;
}

bool ReadTarget(std::string_view text, Target& target, std::string& error) {
  target = Target{};
  target.text = std::string(text);
  size_t at = 1;
  if (text.empty()) {
    error = "expected a target";
    return false;
  }
  switch (text[0]) {
    case '/':
      target.base = Target::Base::Path;
      // The leading '/' stays part of the path, so a name shorter than two characters is a bare
      // "/". '[' is not a stop here and stays in the path.
      at = 0;
      target.name = TakeName(text, at, ".@");
      if (target.name.size() < 2) {
        error = "expected an object path after '/' in '" + target.text + "'";
        return false;
      }
      break;
    case '#':
      target.base = Target::Base::Tag;
      target.name = TakeName(text, at, ".@[");
      if (target.name.empty()) {
        error = "expected a tag after '#'";
        return false;
      }
      break;
    case '@':
      target.base = Target::Base::Type;
      if (!ReadType(text, at, target.type, error)) return false;
      return ReadAccessors(text, at, target.accessors, error);
    default: {
      // The word and its name arrive in one string and are split at the first blank. '@' does not
      // stop the name, so this form takes no component type.
      size_t blank = text.find(' ');
      if (blank == std::string_view::npos || !FindTarget(text.substr(0, blank))) {
        error = "expected a target such as /Path, #Tag or @Type, found '" + target.text + "'";
        return false;
      }
      target.base = Target::Base::Word;
      target.word = std::string(text.substr(0, blank));
      at = blank + 1;
      target.name = TakeName(text, at, ".[");
      if (target.name.empty()) {
        error = "expected a name after '" + target.word + "'";
        return false;
      }
      return ReadAccessors(text, at, target.accessors, error);
    }
  }
  if (at < text.size() && text[at] == '@') {
    ++at;
    if (!ReadType(text, at, target.type, error)) return false;
  }
  return ReadAccessors(text, at, target.accessors, error);
}

bool ReadTarget(const Words& words, size_t& at, Target& target, std::string& error) {
  if (at >= words.size()) {
    error = "expected a target";
    return false;
  }
  std::string text = words[at];
  size_t used = 1;
  if (FindTarget(text)) {
    if (at + 1 >= words.size()) {
      error = "expected a name after '" + text + "'";
      return false;
    }
    // Joined with one blank because the text overload splits there.
    text += " " + words[at + 1];
    used = 2;
  }
  if (!ReadTarget(text, target, error)) return false;
  // `at` moves only on success, so after an error it still points at the word that failed.
  at += used;
  return true;
}

}  // namespace kl::script
