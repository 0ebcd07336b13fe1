/*
 * Parses a written target into a base plus accessors, and follows it through the current world to
 * the places it names. Parsing checks only the form, the component type and the registered word;
 * whether objects exist is decided at each Resolve, since the world changes between commands.
 * Resolve collects the starting places and applies one accessor at a time to all of them, and each
 * step yields a new Place carrying the text followed so far for messages. A value place points
 * either at live field memory or at a shared copy of a property, which WritePlace must hand back
 * through `apply`.
 */
#include "app/lib/script/target.h"

#include "app/lib/script/words.h"
#include "engine/core/world.h"
#include "engine/scene/values.h"

namespace kl::script {

using nlohmann::json;

Object* Place::Thing() const {
  // The component is tested before the object because a component's place also carries the object
  // that holds it.
  if (IsValue()) return nullptr;
  if (component) return component;
  return object;
}

namespace {

// Reads a name up to (not including) any of `stops`.
std::string TakeName(std::string_view text, size_t& at, std::string_view stops) {
  // `at` is left on the stop character itself, or at the end of the text, so the caller can see
  // what ended the name. The name is empty when `at` already stands on a stop.
  size_t end = text.find_first_of(stops, at);
  if (end == std::string_view::npos) end = text.size();
  std::string name(text.substr(at, end - at));
  at = end;
  return name;
}

bool ReadType(std::string_view text, size_t& at, const TypeInfo*& type, std::string& error) {
  std::string name = TakeName(text, at, ".[");
  type = TypeInfo::Find(name);
  if (!type || type->kind != TypeKind::Component) {
    error = "no component type '" + name + "'";
    return false;
  }
  return true;
}

bool ReadAccessors(std::string_view text, size_t at, std::vector<Accessor>& out,
                   std::string& error) {
  // Each round starts on the character that opens an accessor: ".items[2].x" becomes {"items", 0},
  // {"", 2}, {"x", 0}. An empty name is what marks an index, which is why an empty name after '.'
  // has to be refused.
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

// Uses the component's own type, so a component found through a base type is shown under its
// derived name. A null pointer fails both casts and gives "?".
std::string PlaceText(Object* thing) {
  if (auto* g = dynamic_cast<GameObject*>(thing)) return engine::PathOf(*g);
  if (auto* c = dynamic_cast<Component*>(thing))
    return engine::PathOf(c->gameObject()) + "@" + c->Type().name;
  return "?";
}

// A component's place keeps its owner too, which lets object properties such as `.position` be
// reached through a component.
Place PlaceOf(Object* thing) {
  Place p;
  if (auto* g = dynamic_cast<GameObject*>(thing)) {
    p.object = g;
  } else if (auto* c = dynamic_cast<Component*>(thing)) {
    p.object = &c->gameObject();
    p.component = c;
  }
  p.text = PlaceText(thing);
  return p;
}

// IsA also accepts types derived from `type`; when several components match, the first in the
// object's order wins.
Component* ComponentOf(const GameObject& object, const TypeInfo& type) {
  for (const auto& c : object.Components()) {
    if (c->Type().IsA(type)) return c.get();
  }
  return nullptr;
}

// A property of an object or component: a copy of its state that `write` puts back.
template <class T>
Place Property(const Place& from, const std::string& text, T now,
               std::function<void(const T&)> write) {
  // The copy is shared by the place, by places derived from it and by `apply`, so `value` stays
  // valid as long as one of them lives. Changing the copy alone does not touch the object; that
  // happens when `apply` runs.
  auto copy = std::make_shared<T>(std::move(now));
  Place p;
  p.object = from.object;
  p.component = from.component;
  p.type = &ValueTypeOf<T>();
  p.value = copy.get();
  p.copy = copy;
  p.apply = [copy, write = std::move(write)] { write(*copy); };
  p.text = text;
  return p;
}

std::optional<Place> ObjectProperty(const Place& from, const std::string& name,
                                    const std::string& text, std::string& why) {
  GameObject* o = from.object;
  // Reading gives the state in the hierarchy, which depends on the parents too, while writing goes
  // through the object's own SetActive.
  if (name == "active") {
    return Property<bool>(from, text, o->ActiveInHierarchy(), [o](bool v) { o->SetActive(v); });
  }
  if (name == "position") {
    return Property<Vector3>(from, text, o->transform().Position(),
                             [o](const Vector3& v) { o->transform().SetPosition(v); });
  }
  if (name == "name") {
    return Property<std::string>(from, text, o->Name(),
                                 [o](const std::string& v) { o->SetName(v); });
  }
  if (name == "tag") {
    return Property<std::string>(from, text, o->Tag(), [o](const std::string& v) { o->SetTag(v); });
  }
  why = from.text + " has no '" + name + "'" +
        (from.component ? " field or property" : " (objects have active, position, name, tag)");
  return std::nullopt;
}

// Starting from a copy of `from` keeps its `copy` and `apply`. Writing `.position.x` therefore
// changes one float in the copied vector, and the inherited `apply` then sets the whole position,
// with y and z as they were read.
Place Part(const Place& from, const std::string& text, const ValueType& type, void* value) {
  Place p = from;
  p.type = &type;
  p.value = value;
  p.text = text;
  return p;
}

std::optional<Place> VectorPart(const Place& from, const std::string& name,
                                const std::string& text) {
  static const char* kVector = "xyz";
  static const char* kColor = "rgba";
  const char* parts = from.type->kind == ValueKind::Color ? kColor : kVector;
  size_t count = from.type->kind == ValueKind::Vector2 ? 2
                 : from.type->kind == ValueKind::Color ? 4
                                                       : 3;
  // The letter's position is also the float's offset from the start of the value, so this relies
  // on the parts lying in x, y, z or r, g, b, a order: "b" of a colour is offset 2. A Vector2
  // stops after two, so "z" finds nothing there.
  for (size_t i = 0; i < count; ++i) {
    if (name.size() == 1 && name[0] == parts[i]) {
      return Part(from, text, ValueTypeOf<float>(), static_cast<float*>(from.value) + i);
    }
  }
  return std::nullopt;
}

// Follows one accessor from one place. Returns nullopt with `why` set when it leads nowhere; the
// world is not changed.
std::optional<Place> Step(const Place& from, const Accessor& a, std::string& why) {
  std::string text =
      from.text + (a.name.empty() ? "[" + std::to_string(a.index) + "]" : "." + a.name);
  if (from.IsValue()) {
    const ValueType& t = *from.type;
    if (t.kind == ValueKind::List) {
      if (!a.name.empty()) {
        why = from.text + " is a list; it takes an index such as [0]";
        return std::nullopt;
      }
      size_t size = t.listSize(from.value);
      // The index was only checked for being non-negative when the target was read, as the list's
      // length is known only now. With 3 elements, [2] is the last one accepted.
      if (a.index >= size) {
        why = from.text + " has " + std::to_string(size) + " elements";
        return std::nullopt;
      }
      return Part(from, text, *t.element, t.listAt(from.value, a.index));
    }
    if (a.name.empty()) {
      why = from.text + " is not a list";
      return std::nullopt;
    }
    if (t.kind == ValueKind::ObjectRef) {
      Object* target = t.refGet(from.value);
      if (!target) {
        why = from.text + " is empty";
        return std::nullopt;
      }
      // The step is repeated from the object or component referred to. PlaceOf never returns a
      // value, so this recursion goes one level deep. Keeping the text makes messages show the
      // route the script wrote rather than the referent's path.
      Place next = PlaceOf(target);
      next.text = from.text;
      return Step(next, a, why);
    }
    // A record without that field falls through to the common "has no part" message below.
    if (t.kind == ValueKind::Record) {
      if (const FieldInfo* f = t.record()->FindField(a.name)) {
        return Part(from, text, *f->type, f->access(from.value));
      }
    }
    if (t.kind == ValueKind::Vector2 || t.kind == ValueKind::Vector3 ||
        t.kind == ValueKind::Color) {
      if (auto part = VectorPart(from, a.name, text)) return part;
    }
    why = from.text + " (" + t.name + ") has no part '" + a.name + "'";
    return std::nullopt;
  }
  if (a.name.empty()) {
    why = from.text + " is not a list";
    return std::nullopt;
  }
  // The order decides which name wins: the component's own fields first, then `enabled`, then the
  // properties of its object. A component field called "name" thus hides the object's name.
  if (Component* c = from.component) {
    if (const FieldInfo* f = c->Type().FindField(a.name)) {
      return Part(from, text, *f->type, f->access(c));
    }
    if (a.name == "enabled") {
      return Property<bool>(from, text, c->Enabled(), [c](bool v) { c->SetEnabled(v); });
    }
  }
  return ObjectProperty(from, a.name, text, why);
}

// Finds the places a target starts from, before its accessors. When there are none, `found` is set
// to the reason.
std::vector<Place> Bases(const Target& t, std::string& found) {
  std::vector<Place> out;
  World& world = World::Current();
  switch (t.base) {
    case Target::Base::Path:
      if (GameObject* o = world.FindByPath(t.name)) {
        out.push_back(PlaceOf(o));
      } else {
        found = "no object at " + t.name;
      }
      break;
    case Target::Base::Tag:
      world.ForEachActiveObject([&](GameObject* o) {
        if (o->CompareTag(t.name)) out.push_back(PlaceOf(o));
        return true;
      });
      if (out.empty()) found = "no active object tagged " + t.name;
      break;
    case Target::Base::Type: {
      // The walk ends at the first match on an active object. The first match on an inactive one
      // is only remembered, and is used when the whole walk met no active match.
      Component* inactive = nullptr;
      Component* active = nullptr;
      world.ForEachObject([&](GameObject* o) {
        Component* c = ComponentOf(*o, *t.type);
        if (!c) return true;
        if (o->ActiveInHierarchy()) {
          active = c;
          return false;
        }
        if (!inactive) inactive = c;
        return true;
      });
      if (Component* c = active ? active : inactive) {
        out.push_back(PlaceOf(c));
      } else {
        found = "no " + t.type->name + " in the loaded scenes";
      }
      // Returns directly because here `type` is the base itself, not an `@Type` filter to apply
      // below.
      return out;
    }
    case Target::Base::Word: {
      const TargetFinder* finder = FindTarget(t.word);
      Object* thing = finder ? (*finder)(t.name) : nullptr;
      if (thing) {
        out.push_back(PlaceOf(thing));
        // Messages then name the thing as the script did ("screen GameOver") instead of by its
        // path.
        out.back().text = t.word + " " + t.name;
      } else {
        found = "no " + t.word + " " + t.name;
      }
      return out;
    }
  }
  // Narrows the objects of a path or a tag to their components of the type. Objects without one
  // are dropped silently; it is a failure only when none is left.
  if (t.type && !out.empty()) {
    std::vector<Place> components;
    for (const Place& p : out) {
      if (Component* c = ComponentOf(*p.object, *t.type)) components.push_back(PlaceOf(c));
    }
    if (components.empty()) found = "no " + t.type->name + " on " + out.front().text;
    return components;
  }
  return out;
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
  // Starts behind the '#' or '@' sign; the path case goes back to 0 because the leading '/'
  // belongs to the path.
  size_t at = 1;
  if (text.empty()) {
    error = "expected a target";
    return false;
  }
  switch (text[0]) {
    case '/':
      target.base = Target::Base::Path;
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
      // The registered word and its name arrive as one text parted by a blank, which is how the
      // overload for word lists joins them.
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
  // A registered target word takes the next word as its name: {"screen", "GameOver.active"} is
  // read as "screen GameOver.active" and moves `at` by 2. On failure `at` stays where it was.
  if (FindTarget(text)) {
    if (at + 1 >= words.size()) {
      error = "expected a name after '" + text + "'";
      return false;
    }
    text += " " + words[at + 1];
    used = 2;
  }
  if (!ReadTarget(text, target, error)) return false;
  at += used;
  return true;
}

std::vector<Place> Resolve(const Target& target, std::string& found) {
  std::vector<Place> places = Bases(target, found);
  for (const Accessor& a : target.accessors) {
    std::vector<Place> next;
    std::string why;
    for (const Place& p : places) {
      if (auto stepped = Step(p, a, why)) next.push_back(std::move(*stepped));
    }
    // Places that cannot take the step are dropped, so with three starting places a step may
    // succeed on just one and the target still resolves. Only when the last of them is lost does
    // `found` get a reason, that of the last place tried. Later accessors then see an empty list
    // and leave that reason alone.
    if (next.empty() && !places.empty()) found = why;
    places = std::move(next);
  }
  return places;
}

json ReadPlace(const Place& place) {
  if (place.IsValue()) return engine::WriteValue(*place.type, place.value);
  return PlaceText(place.Thing());
}

bool WordToJson(const ValueType& type, const std::string& word, json& out, std::string& error) {
  switch (type.kind) {
    case ValueKind::Int:
    case ValueKind::Float:
      // Whole numbers are tried first so that "3" becomes a JSON integer and "0.5" a
      // floating-point number. Both kinds share this case, so a fraction is not refused here for
      // an Int.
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
      // No conversion: the word 42 stays the text "42".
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
      out = word == "null" ? json(nullptr) : json(word);
      return true;
    default:
      // The `false` turns off exceptions, so a word that is not JSON comes back as discarded and
      // is then passed on as plain text.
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
  // References inside the new value use the same target syntax and are looked up in the world as
  // it is now. When several things match, the first is taken. A target that ends on a field is
  // refused, even if that field itself refers to an object.
  engine::RefResolver refs = [](const json& ref, std::string& why) -> Object* {
    Target t;
    if (!ref.is_string() || !ReadTarget(ref.get<std::string>(), t, why)) return nullptr;
    std::vector<Place> found = Resolve(t, why);
    if (found.empty()) return nullptr;
    if (found.front().IsValue()) {
      why = ref.get<std::string>() + " is not an object or a component";
      return nullptr;
    }
    return found.front().Thing();
  };
  if (!engine::ReadValue(*place.type, place.value, j, refs, place.text, error)) return false;
  // Must come after a successful ReadValue, since until then only the copy has changed; on failure
  // the object's property is left as it was. Places that point straight at a field have no
  // `apply`.
  if (place.apply) place.apply();
  return true;
}

}  // namespace kl::script
