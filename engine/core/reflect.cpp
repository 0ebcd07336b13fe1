/*
 * Looks up enum members, fields, operations and types by name, and converts loosely typed Arg
 * values to the type a caller needs. Register puts types into a map by name, from which Find
 * returns them. Field and operation lookups start at the type itself and climb the base chain, so
 * a derived entry hides a base entry of the same name. An Arg of a kind that a conversion does not
 * handle yields zero, false, empty text or null.
 */
#include "platform/reflect.h"

#include <atomic>
#include <charconv>
#include <map>
#include <sstream>

#include "platform/component.h"
#include "platform/game_object.h"

namespace kl {

// When several members share a value, the first one in the list wins. The result points into
// members, so it lasts only as long as that list is unchanged.
const std::string* EnumInfo::NameOf(int32_t value) const {
  for (const auto& [n, v] : members) {
    if (v == value) return &n;
  }
  return nullptr;
}

const int32_t* EnumInfo::ValueOf(std::string_view member) const {
  for (const auto& [n, v] : members) {
    if (n == member) return &v;
  }
  return nullptr;
}

std::vector<std::string> EnumInfo::SplitMembers(const char* list) {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    // Trims the blanks around a name, so "Idle, Walk" gives "Idle" and "Walk"; a name of blanks
    // alone becomes empty but keeps its place.
    size_t b = current.find_first_not_of(" \t\n");
    size_t e = current.find_last_not_of(" \t\n");
    out.push_back(b == std::string::npos ? "" : current.substr(b, e - b + 1));
    current.clear();
  };
  for (const char* p = list; *p; ++p) {
    if (*p == ',') {
      flush();
    } else {
      current += *p;
    }
  }
  // The last name has no comma after it. An empty list therefore gives one empty name, and a
  // trailing comma adds one.
  flush();
  return out;
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
  // Built on first use, so types can register during static initialization. std::less<> allows
  // lookups by string_view without building a string.
  static std::map<std::string, const TypeInfo*, std::less<>> registry;
  return registry;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == field) return &f;
    }
  }
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const OpInfo& o : t->ops) {
      if (o.name == op) return &o;
    }
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  // Base fields come first, from the root of the chain down. A name declared at two levels appears
  // twice, unlike in FindField, which stops at the most derived one.
  if (base) out = base->AllFields();
  for (const FieldInfo& f : fields)
    out.push_back(&f);
  return out;
}

const TypeInfo* TypeInfo::Find(std::string_view typeName) {
  auto it = Registry().find(typeName);
  return it == Registry().end() ? nullptr : it->second;
}

void TypeInfo::Register(const TypeInfo& type) {
  // Only the address is kept, so the type must outlive its use through the registry. A second type
  // of the same name replaces the first.
  Registry()[type.name] = &type;
}

size_t TypeInfo::NextIndex() {
  // Counting starts at 1, which leaves 0 free; the atomic gives concurrent callers different
  // numbers.
  static std::atomic<size_t> next{1};
  return next++;
}

namespace detail {
uint32_t HookFlags(bool update, bool fixedUpdate, bool lateUpdate, bool animatorMove, bool gui,
                   bool trigger, bool focus) {
  uint32_t flags = 0;
  if (update) flags |= kHookUpdate;
  if (fixedUpdate) flags |= kHookFixedUpdate;
  if (lateUpdate) flags |= kHookLateUpdate;
  if (animatorMove) flags |= kHookOnAnimatorMove;
  if (gui) flags |= kHookOnGUI;
  if (trigger) flags |= kHookOnTriggerEnter;
  if (focus) flags |= kHookOnApplicationFocus;
  return flags;
}
}  // namespace detail

namespace {
template <class N>
bool ParseNumber(const std::string& s, N& out) {
  if constexpr (std::is_floating_point_v<N>) {
    // The classic locale fixes the decimal point as '.', whatever the global locale is. The whole
    // text must be used up: "1.5x" fails because the stream stops before its end.
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    return !in.fail() && in.eof();
  } else {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
  }
}
}  // namespace

int ArgToInt(const Arg& arg) {
  if (auto* i = std::get_if<int>(&arg)) return *i;
  if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&arg)) {
    int v = 0;
    if (ParseNumber(*s, v)) return v;
    // "3.7" fails as an int because ".7" is left over, then parses as a float and is cut to 3.
    float f = 0;
    if (ParseNumber(*s, f)) return static_cast<int>(f);
  }
  return 0;
}

float ArgToFloat(const Arg& arg) {
  if (auto* f = std::get_if<float>(&arg)) return *f;
  if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  if (auto* b = std::get_if<bool>(&arg)) return *b ? 1.0f : 0.0f;
  if (auto* s = std::get_if<std::string>(&arg)) {
    float v = 0;
    if (ParseNumber(*s, v)) return v;
  }
  return 0.0f;
}

bool ArgToBool(const Arg& arg) {
  if (auto* b = std::get_if<bool>(&arg)) return *b;
  if (auto* i = std::get_if<int>(&arg)) return *i != 0;
  if (auto* f = std::get_if<float>(&arg)) return *f != 0.0f;
  // Text is matched exactly, so "True" and "2" both give false, although the int 2 gives true.
  if (auto* s = std::get_if<std::string>(&arg)) return *s == "true" || *s == "1";
  return false;
}

std::string ArgToText(const Arg& arg) {
  if (auto* s = std::get_if<std::string>(&arg)) return *s;
  if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&arg)) {
    // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000"; it keeps six
    // significant digits.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << *f;
    return out.str();
  }
  if (auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
  return "";
}

Object* ArgToObject(const Arg& arg) {
  if (auto* o = std::get_if<Object*>(&arg)) return *o;
  return nullptr;
}

Vector3 ArgToVector3(const Arg& arg) {
  if (auto* v = std::get_if<Vector3>(&arg)) return *v;
  return {};
}

}  // namespace kl
