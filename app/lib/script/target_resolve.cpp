// Resolving a target: finding what its base names now, then following its accessors into
// fields, properties, list elements and the parts of vectors and colours.
#include "app/lib/script/target.h"

#include "engine/core/world.h"
#include "engine/scene/values.h"

namespace kl::script {

// A component's place also carries its object, so the component has to be tested first.
Object* Place::Thing() const {
  if (IsValue()) return nullptr;
  if (component) return component;
  return object;
}

// A null `thing` fails both casts and gives "?".
std::string PathText(Object* thing) {
  if (auto* g = dynamic_cast<GameObject*>(thing)) return engine::PathOf(*g);
  if (auto* c = dynamic_cast<Component*>(thing))
    return engine::PathOf(c->gameObject()) + "@" + c->Type().name;
  return "?";
}

namespace {

Place PlaceOf(Object* thing) {
  Place p;
  if (auto* g = dynamic_cast<GameObject*>(thing)) {
    p.object = g;
  } else if (auto* c = dynamic_cast<Component*>(thing)) {
    // The owner is kept beside the component so that a later step can still reach object
    // properties such as `position` through it.
    p.object = &c->gameObject();
    p.component = c;
  }
  p.text = PathText(thing);
  return p;
}

// Returns the first match in component order; IsA decides, so the component's own type need not be
// exactly `type`.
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
  // `value` points into this shared copy, so both the place and its `apply` hold it alive. Writing
  // changes only the copy until `apply` passes it to the setter.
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
  // Step sends components here as well, once their own fields and `enabled` have not matched,
  // hence the two endings.
  why = from.text + " has no '" + name + "'" +
        (from.component ? " field or property" : " (objects have active, position, name, tag)");
  return std::nullopt;
}

// Copying `from` carries its `copy` and `apply` along. For `position.y` on an object at (1, 2, 3),
// writing 5 changes the copied vector to (1, 5, 3), and `apply` then sets the whole position.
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
  // The count keeps 'z' from matching on a Vector2. The letter's position is also the float's
  // offset within the value, so 'a' of a colour is the fourth float.
  size_t count = from.type->kind == ValueKind::Vector2 ? 2
                 : from.type->kind == ValueKind::Color ? 4
                                                       : 3;
  for (size_t i = 0; i < count; ++i) {
    if (name.size() == 1 && name[0] == parts[i]) {
      return Part(from, text, ValueTypeOf<float>(), static_cast<float*>(from.value) + i);
    }
  }
  return std::nullopt;
}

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
      // The size is checked on each step, before listAt is given the index.
      size_t size = t.listSize(from.value);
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
    // A reference is followed without any syntax of its own: the same accessor is applied again to
    // the object it names. The new place comes from PlaceOf and so drops the `apply` of the place
    // holding the reference. It keeps the text as written, so messages show the script's own
    // wording.
    if (t.kind == ValueKind::ObjectRef) {
      Object* target = t.refGet(from.value);
      if (!target) {
        why = from.text + " is empty";
        return std::nullopt;
      }
      Place next = PlaceOf(target);
      next.text = from.text;
      return Step(next, a, why);
    }
    if (t.kind == ValueKind::Record) {
      // The field is addressed inside its record, so a write changes the record in place, or the
      // copy when the record came from a property.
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
  // Order matters: a component's own field hides `enabled` and the object properties of the same
  // name. Fields are addressed directly, with no `apply` needed.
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
      // Returning true keeps the walk going, so a tag can give many places, where the other bases
      // give at most one.
      world.ForEachActiveObject([&](GameObject* o) {
        if (o->CompareTag(t.name)) out.push_back(PlaceOf(o));
        return true;
      });
      if (out.empty()) found = "no active object tagged " + t.name;
      break;
    case Target::Base::Type: {
      Component* inactive = nullptr;
      Component* active = nullptr;
      // The first match on an active object ends the walk. The first inactive match is only
      // remembered, and is used when the whole walk finds no active one.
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
      // The type is already used up here, so the component filter below is skipped.
      return out;
    }
    case Target::Base::Word: {
      const TargetFinder* finder = FindTarget(t.word);
      Object* thing = finder ? (*finder)(t.name) : nullptr;
      if (thing) {
        out.push_back(PlaceOf(thing));
        // Replaces the path text with the words as the script wrote them.
        out.back().text = t.word + " " + t.name;
      } else {
        found = "no " + t.word + " " + t.name;
      }
      return out;
    }
  }
  // Narrows objects to their component. Objects without it are dropped silently, and `found` is
  // set only if none remain: three tagged objects of which two have the component give two places.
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

// Applies one accessor at a time to all places still in play. A place that cannot take the step
// drops out, so an empty result means failure and a shorter one does not.
std::vector<Place> Resolve(const Target& target, std::string& found) {
  std::vector<Place> places = Bases(target, found);
  for (const Accessor& a : target.accessors) {
    std::vector<Place> next;
    std::string why;
    for (const Place& p : places) {
      if (auto stepped = Step(p, a, why)) next.push_back(std::move(*stepped));
    }
    // The reason is the one from the last place that failed. Once `places` is empty, later
    // accessors leave `found` alone, so the earliest reason survives.
    if (next.empty() && !places.empty()) found = why;
    places = std::move(next);
  }
  return places;
}

}  // namespace kl::script
