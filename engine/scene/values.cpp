/*
 * Converts between JSON and reflected values held in raw memory, choosing the form by the kind of
 * each ValueType. ReadFields hands each member of an object to ReadValue, which calls itself for
 * list elements and ReadFields for records; `place` grows by one segment at each step down. The
 * first fault fills `error`, and the false passes up through every caller. Values are written in
 * place as reading proceeds, so after a failure the earlier fields are already changed and the
 * caller has to discard the object. WriteFields and WriteValue walk the same way back, except that
 * references come out as paths, not ids.
 */
#include "engine/scene/values.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/json_reader.h"
#include "platform/call.h"
#include "platform/component.h"
#include "platform/curve.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/layers.h"

namespace kl::engine {

using nlohmann::json;

namespace {

// Returns false in every case, so that a reader can set the error and leave in one statement.
bool Fail(std::string& error, const std::string& place, const std::string& reason) {
  error = Placed(place, reason);
  return false;
}

// Elements the array does not have keep what the caller put in `out`, which is how defaults work
// (alpha 1, tangents 0). After a failure `out` may be partly filled, so callers read into a local
// array first.
bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!ToFloat(j[i], out[i])) return false;
  }
  return true;
}

// "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because there is no
// fourth pair.
bool ReadColor(const json& j, Color& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Either # and three pairs of digits or # and four; with the length settled, the offsets used
    // below lie inside the text.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
    // stoi throws on a pair such as "zz"; caught here, it becomes an ordinary false that the
    // caller reports with its place.
    try {
      c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, v, 3, 4)) return false;
  c = {v[0], v[1], v[2], v[3]};
  return true;
}

// A number is accepted only if it is the value of a named member. `out` is written before that
// check, so callers pass a local and store it on success.
bool ReadEnum(const EnumInfo& info, const json& j, int32_t& out) {
  if (j.is_number_integer()) {
    int v = 0;
    if (!ToInt(j, v)) return false;
    out = v;
    return info.NameOf(out) != nullptr;
  }
  if (j.is_string()) {
    if (const int32_t* v = info.ValueOf(j.get<std::string>())) {
      out = *v;
      return true;
    }
  }
  return false;
}

std::string MemberList(const EnumInfo& info) {
  std::string out;
  for (const auto& [n, v] : info.members)
    out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Fills `call` step by step: the operation can be checked only once the target is known, and the
// argument is read last.
bool ReadCall(Call& call, const json& j, const RefResolver& refs, const std::string& place,
              std::string& error) {
  if (!j.is_object()) return Fail(error, place, "expected {\"target\": id, \"op\": name}");
  if (const std::string* key = FirstUnknownKey(j, {"target", "op", "arg"})) {
    return Fail(error, place + "/" + *key, UnknownKey(*key));
  }
  if (!j.contains("target") || !j.contains("op") || !j["op"].is_string()) {
    return Fail(error, place, "expected {\"target\": id, \"op\": name}");
  }
  std::string refError;
  // An empty RefResolver would throw when called; testing it first turns that case into the "no
  // such object" error.
  Object* target = refs ? refs(j["target"], refError) : nullptr;
  if (!target)
    return Fail(error, place + "/target", refError.empty() ? "no such object" : refError);
  call.target = target->Id();
  call.op = j["op"].get<std::string>();
  // Resolves takes no arguments and works from the call itself, so target and op must both be set
  // before it.
  if (!call.Resolves()) {
    return Fail(error, place + "/op", "no operation '" + call.op + "' on the target");
  }
  // Cleared first, so that an entry without "arg" read over a call that already had one does not
  // keep the old argument.
  call.arg = std::monostate{};
  if (j.contains("arg")) {
    const json& a = j["arg"];
    int whole = 0;
    float number = 0;
    if (a.is_boolean()) {
      call.arg = a.get<bool>();
    } else if (a.is_number_integer() && ToInt(a, whole)) {
      call.arg = whole;
    } else if (ToFloat(a, number)) {
      call.arg = number;
    } else if (a.is_string()) {
      call.arg = a.get<std::string>();
    } else {
      return Fail(error, place + "/arg", "expected a number, a flag or a text");
    }
  }
  return true;
}

// Whether a number, or a part of a vector, is below 0 (or not a number at all).
bool Negative(const ValueType& type, const void* value) {
  // Every ordered comparison with NaN is false, so v < 0 would let NaN through; the negated form
  // catches it. Zero passes.
  auto below = [](float v) { return !(v >= 0); };
  switch (type.kind) {
    case ValueKind::Int:
      return *static_cast<const int*>(value) < 0;
    case ValueKind::Float:
      return below(*static_cast<const float*>(value));
    case ValueKind::Vector2: {
      const auto& v = *static_cast<const Vector2*>(value);
      return below(v.x) || below(v.y);
    }
    case ValueKind::Vector3: {
      const auto& v = *static_cast<const Vector3*>(value);
      return below(v.x) || below(v.y) || below(v.z);
    }
    // The other kinds count as not negative, so notNegative has no effect on them, nor on the
    // elements of a list.
    default:
      return false;
  }
}

}  // namespace

// `value` must point to a live object of exactly the C++ type that `type` describes: the casts
// below are unchecked.
bool ReadValue(const ValueType& type, void* value, const json& j, const RefResolver& refs,
               const std::string& place, std::string& error) {
  switch (type.kind) {
    case ValueKind::Int:
      if (!ToInt(j, *static_cast<int*>(value))) {
        // An integer refused by ToInt is out of range, so the message gives the limits; anything
        // else, such as a text, gets the shorter one.
        return Fail(error, place,
                    j.is_number_integer()
                        ? "expected a whole number from " + std::to_string(INT_MIN) + " to " +
                              std::to_string(INT_MAX) + ", found " + JsonText(j)
                        : "expected a whole number");
      }
      return true;
    case ValueKind::Float:
      // With the type checked first, a failure of ToFloat can be reported as a matter of range.
      if (!j.is_number()) return Fail(error, place, "expected a number");
      if (!ToFloat(j, *static_cast<float*>(value))) {
        return Fail(error, place, OutOfRange(j));
      }
      return true;
    case ValueKind::Bool:
      if (!j.is_boolean()) return Fail(error, place, "expected true or false");
      *static_cast<bool*>(value) = j.get<bool>();
      return true;
    case ValueKind::Text:
      if (!j.is_string()) return Fail(error, place, "expected a text");
      *static_cast<std::string*>(value) = j.get<std::string>();
      return true;
    case ValueKind::Vector2: {
      float v[2];
      if (!ReadFloats(j, v, 2, 2)) return Fail(error, place, "expected [x, y]");
      *static_cast<Vector2*>(value) = {v[0], v[1]};
      return true;
    }
    case ValueKind::Vector3: {
      float v[3];
      if (!ReadFloats(j, v, 3, 3)) return Fail(error, place, "expected [x, y, z]");
      *static_cast<Vector3*>(value) = {v[0], v[1], v[2]};
      return true;
    }
    case ValueKind::Color:
      if (!ReadColor(j, *static_cast<Color*>(value))) {
        return Fail(error, place, "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
      }
      return true;
    case ValueKind::Curve: {
      if (!j.is_array()) return Fail(error, place, "expected [[time, value], ...]");
      // Built aside and assigned at the end, so a bad key leaves the field's curve as it was.
      AnimationCurve curve;
      bool anyTangent = false;
      for (size_t i = 0; i < j.size(); ++i) {
        float k[4] = {0, 0, 0, 0};
        // Three numbers would be an in tangent without its out tangent; ReadFloats allows that
        // length, so it is refused here.
        if (!ReadFloats(j[i], k, 2, 4) || j[i].size() == 3) {
          return Fail(error, place + "/" + std::to_string(i),
                      "expected [time, value] or [time, value, in, out]");
        }
        anyTangent = anyTangent || j[i].size() == 4;
        curve.keys.push_back({k[0], k[1], k[2], k[3]});
      }
      // Keys may stand in any order in the file. The sort is stable so that keys sharing a time,
      // as in [1, 0], [1, 5], keep the order they were written in.
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
      // One key with tangents turns smoothing off for the whole curve: in [[0, 0], [1, 1, 2, 2]]
      // the first key keeps tangents of 0.
      if (!anyTangent) curve.SmoothTangents();
      *static_cast<AnimationCurve*>(value) = curve;
      return true;
    }
    case ValueKind::LayerMask: {
      LayerMask mask;
      // A plain number is taken as the bits themselves: 5 is binary 101, layers 0 and 2. The limit
      // is compared before narrowing, which would otherwise silently drop the high bits.
      if (j.is_number_unsigned() && j.get<json::number_unsigned_t>() <= UINT32_MAX) {
        mask.bits = static_cast<uint32_t>(j.get<json::number_unsigned_t>());
      } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
          // An entry that is not a text becomes -1 and so shares the error of an unknown name.
          int layer = j[i].is_string() ? Layers::NameToLayer(j[i].get<std::string>()) : -1;
          if (layer < 0) {
            return Fail(error, place + "/" + std::to_string(i), "unknown layer " + JsonText(j[i]));
          }
          mask.Add(layer);
        }
      } else {
        return Fail(error, place, "expected a list of layer names");
      }
      *static_cast<LayerMask*>(value) = mask;
      return true;
    }
    case ValueKind::Key: {
      int32_t v = 0;
      if (!ReadEnum(DescribeEnum(KeyCode{}), j, v)) {
        return Fail(error, place, "unknown key " + JsonText(j));
      }
      *static_cast<int32_t*>(value) = v;
      return true;
    }
    case ValueKind::Enum: {
      int32_t v = 0;
      if (!ReadEnum(*type.enumInfo, j, v)) {
        return Fail(error, place,
                    "expected one of " + type.enumInfo->name + " (" + MemberList(*type.enumInfo) +
                        "), found " + JsonText(j));
      }
      *static_cast<int32_t*>(value) = v;
      return true;
    }
    case ValueKind::ObjectRef: {
      if (j.is_null()) {
        // null empties the reference without asking the resolver.
        type.refSet(value, nullptr);
        return true;
      }
      std::string refError;
      Object* target = refs ? refs(j, refError) : nullptr;
      if (!target) return Fail(error, place, refError.empty() ? "no such object" : refError);
      // An object's id stands for the first fitting component on it, and a component's for its
      // object.
      if (!type.refAccepts(target)) {
        Object* fitting = nullptr;
        if (auto* g = dynamic_cast<GameObject*>(target)) {
          // If several components fit, the first in the order of Components() wins; to reach a
          // later one the file has to give that component's own id.
          for (const auto& c : g->Components()) {
            if (type.refAccepts(c.get())) {
              fitting = c.get();
              break;
            }
          }
        } else if (auto* c = dynamic_cast<Component*>(target)) {
          // Only the owning object is tried: a component's id does not stand for another component
          // beside it.
          if (type.refAccepts(&c->gameObject())) fitting = &c->gameObject();
        }
        if (!fitting) return Fail(error, place, "the object " + JsonText(j) + " does not fit here");
        target = fitting;
      }
      type.refSet(value, target);
      return true;
    }
    case ValueKind::AssetRef:
      if (j.is_null()) {
        type.assetLoad(value, "");
        return true;
      }
      if (!j.is_string()) return Fail(error, place, "expected a resource name");
      if (!type.assetLoad(value, j.get<std::string>())) {
        return Fail(error, place, "no resource '" + j.get<std::string>() + "' in " + type.name);
      }
      return true;
    case ValueKind::Record:
      if (!j.is_object()) return Fail(error, place, "expected an object of " + type.name);
      // No reserved keys are passed on, so a key the caller skips at the top level is an unknown
      // field inside a record.
      return ReadFields(*type.record(), value, j, refs, place, error);
    case ValueKind::List: {
      if (!j.is_array()) return Fail(error, place, "expected a list");
      // The list takes the file's length before any element is read, because each element is read
      // straight into its slot.
      type.listResize(value, j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        if (!ReadValue(*type.element, type.listAt(value, i), j[i], refs,
                       place + "/" + std::to_string(i), error)) {
          return false;
        }
      }
      return true;
    }
    case ValueKind::Call:
      return ReadCall(*static_cast<Call*>(value), j, refs, place, error);
  }
  return Fail(error, place, "cannot be read");
}

// Goes through the file's members, not the type's fields, so a field the file leaves out keeps its
// value. That lets a prefab instance override single fields.
bool ReadFields(const TypeInfo& type, void* self, const json& j, const RefResolver& refs,
                const std::string& place, std::string& error,
                const std::vector<std::string>& reservedKeys) {
  for (const auto& [key, v] : j.items()) {
    // Reserved keys are skipped before the lookup, so a field of the same name would not be filled
    // from here.
    if (std::find(reservedKeys.begin(), reservedKeys.end(), key) != reservedKeys.end()) continue;
    const FieldInfo* f = type.FindField(key);
    if (!f) return Fail(error, place + "/" + key, "unknown field '" + key + "' of " + type.name);
    void* value = f->access(self);
    if (!ReadValue(*f->type, value, v, refs, place + "/" + key, error)) return false;
    // Checked after the read because Negative needs the converted value; on failure the field
    // already holds it.
    if (f->notNegative && Negative(*f->type, value)) {
      return Fail(error, place + "/" + key, "expected 0 or more, found " + JsonText(v));
    }
  }
  return true;
}

// Climbs from the object to its root, putting each name in front: "/Child", then "/Root/Child".
// Siblings with the same name give the same path.
std::string PathOf(const GameObject& object) {
  std::string path;
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    path = "/" + t->gameObject().Name() + path;
  }
  return path;
}

json WriteValue(const ValueType& type, const void* value) {
  switch (type.kind) {
    case ValueKind::Int:
      return *static_cast<const int*>(value);
    case ValueKind::Float:
      return *static_cast<const float*>(value);
    case ValueKind::Bool:
      return *static_cast<const bool*>(value);
    case ValueKind::Text:
      return *static_cast<const std::string*>(value);
    case ValueKind::Vector2: {
      auto v = *static_cast<const Vector2*>(value);
      return json::array({v.x, v.y});
    }
    case ValueKind::Vector3: {
      auto v = *static_cast<const Vector3*>(value);
      return json::array({v.x, v.y, v.z});
    }
    case ValueKind::Color: {
      auto c = *static_cast<const Color*>(value);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case ValueKind::Curve: {
      json out = json::array();
      for (const Keyframe& k : static_cast<const AnimationCurve*>(value)->keys) {
        // Tangents are written even when they came from smoothing; read back, the four numbers
        // switch smoothing off and the curve keeps its shape.
        out.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
      }
      return out;
    }
    case ValueKind::LayerMask: {
      json out = json::array();
      uint32_t bits = static_cast<const LayerMask*>(value)->bits;
      for (int i = 0; i < 32; ++i) {
        if (bits >> i & 1u) {
          std::string n = Layers::LayerToName(i);
          // A set bit whose layer has no name is written as its number, so it still shows in the
          // output.
          out.push_back(n.empty() ? json(i) : json(n));
        }
      }
      return out;
    }
    case ValueKind::Key:
    case ValueKind::Enum: {
      const EnumInfo& info = type.kind == ValueKind::Key ? DescribeEnum(KeyCode{}) : *type.enumInfo;
      int32_t v = *static_cast<const int32_t*>(value);
      const std::string* n = info.NameOf(v);
      return n ? json(*n) : json(v);
    }
    case ValueKind::ObjectRef: {
      Object* o = type.refGet(value);
      if (!o) return nullptr;
      if (auto* g = dynamic_cast<GameObject*>(o)) return PathOf(*g);
      if (auto* c = dynamic_cast<Component*>(o))
        return PathOf(c->gameObject()) + "@" + c->Type().name;
      return nullptr;
    }
    case ValueKind::AssetRef: {
      std::string n = type.assetName(value);
      return n.empty() ? json(nullptr) : json(n);
    }
    case ValueKind::Record:
      return WriteFields(*type.record(), value);
    case ValueKind::List: {
      json out = json::array();
      // listAt takes a mutable pointer because reading fills elements through it; here the
      // elements are only read.
      void* v = const_cast<void*>(value);
      size_t n = type.listSize(value);
      for (size_t i = 0; i < n; ++i)
        out.push_back(WriteValue(*type.element, type.listAt(v, i)));
      return out;
    }
    case ValueKind::Call: {
      const auto& call = *static_cast<const Call*>(value);
      return json{{"op", call.op}};
    }
  }
  return nullptr;
}

json WriteFields(const TypeInfo& type, const void* self) {
  // Starts as an object so that a type without fields gives {} and not null. The json type sorts
  // its keys, so the output is in order of name, not of declaration.
  json out = json::object();
  for (const FieldInfo* f : type.AllFields()) {
    out[f->name] = WriteValue(*f->type, f->access(const_cast<void*>(self)));
  }
  return out;
}

}  // namespace kl::engine
