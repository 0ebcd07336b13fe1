#pragma once
// Reflection: each component, data asset and plain record type declares once, next to its
// class, its name, the fields that scene and prefab files may set, and its named operations
// (used by Invoke, SendMessage, animation events, button bindings and scripts).
//
//   class HealthSystem : public kl::Component {
//     KL_TYPE(HealthSystem)
//    public:
//     int MaxHp = 20;  ///< maximum health
//     void SubstractHealth(int damage);
//     static void Describe(kl::TypeBuilder<HealthSystem>& t) {
//       t.Field("MaxHp", &HealthSystem::MaxHp).Op("SubstractHealth",
//       &HealthSystem::SubstractHealth);
//     }
//   };
//   KL_REGISTER(HealthSystem);  // in the .cpp: makes the type known to scene files by name
//
// A derived component names its described base: KL_TYPE_DERIVED(EnemyAI, EnemyActions).
// Enumerations are described with KL_ENUM(UNITSTATE, IDLE, WALK, ...) next to their declaration.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace kl {

class Component;
class GameObject;
class Asset;
class TypeInfo;
struct AnimationCurve;
struct LayerMask;
enum class KeyCode : int32_t;

// ---------------------------------------------------------------------------------------------
// Arguments of named operations and messages.

// The argument of a named operation: nothing, a number, a flag, a text, an object or a vector.
using Arg = std::variant<std::monostate, int, float, bool, std::string, Object*, Vector3>;

enum class ArgKind { None, Int, Float, Bool, Text, Object, Vector3 };

// ---------------------------------------------------------------------------------------------
// Enumerations.

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int32_t>> members;

  const std::string* NameOf(int32_t value) const;
  const int32_t* ValueOf(std::string_view member) const;

  template <class E>
  static EnumInfo Make(const char* enumName, const char* memberList,
                       std::initializer_list<E> values) {
    EnumInfo info{enumName, {}};
    std::vector<std::string> names = SplitMembers(memberList);
    size_t i = 0;
    for (E v : values)
      info.members.emplace_back(names.at(i++), static_cast<int32_t>(v));
    return info;
  }

 private:
  static std::vector<std::string> SplitMembers(const char* list);
};

#define KL_ENUM(E, ...)                                                \
  inline const ::kl::EnumInfo& DescribeEnum(E) {                       \
    static const ::kl::EnumInfo info = [] {                            \
      using enum E;                                                    \
      return ::kl::EnumInfo::Make<E>(#E, #__VA_ARGS__, {__VA_ARGS__}); \
    }();                                                               \
    return info;                                                       \
  }

// ---------------------------------------------------------------------------------------------
// Value types: how a field of a given C++ type is read from a file, written out and addressed.

enum class ValueKind {
  Int,
  Float,
  Bool,
  Text,
  Vector2,
  Vector3,
  Color,
  Curve,
  LayerMask,
  Key,
  Enum,
  ObjectRef,  // Ref<GameObject> or Ref<a component type or interface>
  AssetRef,   // std::shared_ptr<an asset type>, by resource name
  Record,     // a plain record held by value
  List,       // std::vector of any of these
  Call,       // a bound operation (button bindings)
};

struct ValueType {
  ValueKind kind;
  std::string name;
  const EnumInfo* enumInfo = nullptr;  // Enum
  // ObjectRef: whether an object (a GameObject or a component) fits, and reading/writing it.
  bool refToGameObject = false;
  bool (*refAccepts)(Object*) = nullptr;
  void (*refSet)(void* value, Object* target) = nullptr;
  Object* (*refGet)(const void* value) = nullptr;
  // AssetRef: load by name (false when there is no such resource) and the held name.
  bool (*assetLoad)(void* value, std::string_view name) = nullptr;
  std::string (*assetName)(const void* value) = nullptr;
  // Record.
  const TypeInfo* (*record)() = nullptr;
  // List.
  const ValueType* element = nullptr;
  size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, size_t) = nullptr;
  void* (*listAt)(void*, size_t) = nullptr;
};

template <class T>
struct ValueTypeFor;  // specialised below and by the headers of the types that are fields

template <class T>
const ValueType& ValueTypeOf() {
  static const ValueType type = ValueTypeFor<T>::Make();
  return type;
}

// ---------------------------------------------------------------------------------------------
// Types.

enum class TypeKind { Component, Asset, Record };

// Lifecycle hooks a component type overrides; the per-frame passes only list types that have
// each hook.
enum Hook : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookOnAnimatorMove = 1u << 3,
  kHookOnGUI = 1u << 4,
  kHookOnTriggerEnter = 1u << 5,
  kHookOnApplicationFocus = 1u << 6,
};

struct FieldInfo {
  std::string name;
  const ValueType* type;
  std::function<void*(void* self)> access;  // self: Component*, Asset* or the record itself
  bool notNegative = false;                 // a size: files may not make it (or a part) < 0
};

struct OpInfo {
  std::string name;
  ArgKind arg;
  std::function<void(Component* self, const Arg& arg)> invoke;
};

class TypeInfo {
 public:
  std::string name;
  TypeKind kind = TypeKind::Record;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  uint32_t hooks = 0;
  // A small number of its own (1, 2, ... in the order TypeOf first met the types; 0 for a
  // description built by hand), for tables indexed by type.
  size_t index = 0;
  std::function<Component*()> createComponent;  // components
  std::function<Asset*()> createAsset;          // data assets
  // Records that are engine objects (state behaviours), made by name; owned by the caller.
  std::function<Object*()> createObject;

  // Searches this type, then its bases.
  const FieldInfo* FindField(std::string_view field) const;
  const OpInfo* FindOp(std::string_view op) const;
  bool IsA(const TypeInfo& other) const;
  // All fields including the bases', base first.
  std::vector<const FieldInfo*> AllFields() const;

  // A registered component, data-asset or object-record type by name, or nullptr.
  static const TypeInfo* Find(std::string_view typeName);
  static void Register(const TypeInfo& type);
  // The next unused index.
  static size_t NextIndex();
};

template <class T>
const TypeInfo& TypeOf();
template <class T>
TypeInfo BuildType();

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field that files may set. `member` may be declared in a base of T.
  template <class C, class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    info_.fields.push_back({name, &ValueTypeOf<F>(),
                            [member](void* self) -> void* { return &(Self(self)->*member); }});
    return *this;
  }

  // Marks the field described last as a size (a length, radius or extent): a file that gives it,
  // or any part of it, a value below 0 is refused.
  TypeBuilder& NotNegative() {
    info_.fields.back().notNegative = true;
    return *this;
  }

  // A named operation taking no argument.
  template <class C, class R>
  TypeBuilder& Op(const char* name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<Component, T>, "only components have named operations");
    info_.ops.push_back({name, ArgKind::None,
                         [fn](Component* self, const Arg&) { (static_cast<T*>(self)->*fn)(); }});
    return *this;
  }
  // A named operation taking one argument.
  template <class C, class R, class P>
  TypeBuilder& Op(const char* name, R (C::*fn)(P)) {
    static_assert(std::is_base_of_v<Component, T>, "only components have named operations");
    using A = std::remove_cvref_t<P>;
    info_.ops.push_back({name, ArgKindOf<A>(), [fn](Component* self, const Arg& arg) {
                           (static_cast<T*>(self)->*fn)(ArgAs<A>(arg));
                         }});
    return *this;
  }

 private:
  static T* Self(void* self) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(static_cast<Component*>(self));
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      return static_cast<T*>(static_cast<Asset*>(self));
    } else if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(static_cast<Object*>(self));
    } else {
      return static_cast<T*>(self);
    }
  }

  template <class A>
  static constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<A, int> || std::is_enum_v<A>) return ArgKind::Int;
    if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
    if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    if constexpr (std::is_same_v<A, std::string>) return ArgKind::Text;
    if constexpr (std::is_pointer_v<A>) return ArgKind::Object;
    if constexpr (std::is_same_v<A, Vector3>) return ArgKind::Vector3;
    return ArgKind::None;
  }

  template <class A>
  static A ArgAs(const Arg& arg);

  TypeInfo& info_;
};

// Converting an argument to what an operation takes (numbers and texts convert into each other).
int ArgToInt(const Arg& arg);
float ArgToFloat(const Arg& arg);
bool ArgToBool(const Arg& arg);
std::string ArgToText(const Arg& arg);
Object* ArgToObject(const Arg& arg);
Vector3 ArgToVector3(const Arg& arg);

template <class T>
template <class A>
A TypeBuilder<T>::ArgAs(const Arg& arg) {
  if constexpr (std::is_same_v<A, int>) return ArgToInt(arg);
  if constexpr (std::is_enum_v<A>) return static_cast<A>(ArgToInt(arg));
  if constexpr (std::is_same_v<A, float>) return ArgToFloat(arg);
  if constexpr (std::is_same_v<A, bool>) return ArgToBool(arg);
  if constexpr (std::is_same_v<A, std::string>) return ArgToText(arg);
  if constexpr (std::is_pointer_v<A>) {
    return dynamic_cast<A>(ArgToObject(arg));
  }
  if constexpr (std::is_same_v<A, Vector3>) return ArgToVector3(arg);
}

// Declares the reflected name of a type (inside its class body).
// (It leaves the class body in the public section.)
#define KL_TYPE(Type) KL_TYPE_DERIVED(Type, void)
#define KL_TYPE_DERIVED(Type, Base)               \
 public:                                          \
  static constexpr const char* kTypeName = #Type; \
  using DescribedBase = Base;                     \
  template <class KlDescribed>                    \
  friend ::kl::TypeInfo(::kl::BuildType)();

namespace detail {
uint32_t HookFlags(bool update, bool fixedUpdate, bool lateUpdate, bool animatorMove, bool gui,
                   bool trigger, bool focus);
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo* info = [] {
    auto* t = new TypeInfo(BuildType<T>());
    t->index = TypeInfo::NextIndex();
    if (t->kind != TypeKind::Record || t->createObject) TypeInfo::Register(*t);
    return t;
  }();
  return *info;
}

// Makes a component, data-asset or object-record type known to files by its name (in its .cpp
// file).
#define KL_REGISTER(Type) \
  [[maybe_unused]] static const ::kl::TypeInfo& kl_registered_##Type = ::kl::TypeOf<Type>()

// ---------------------------------------------------------------------------------------------
// Value types of the basic kinds.

#define KL_BASIC_VALUE_TYPE(CppType, Kind, Name)                \
  template <>                                                   \
  struct ValueTypeFor<CppType> {                                \
    static ValueType Make() { return {ValueKind::Kind, Name}; } \
  };
KL_BASIC_VALUE_TYPE(int, Int, "int")
KL_BASIC_VALUE_TYPE(float, Float, "float")
KL_BASIC_VALUE_TYPE(bool, Bool, "bool")
KL_BASIC_VALUE_TYPE(std::string, Text, "text")
KL_BASIC_VALUE_TYPE(Vector2, Vector2, "vector2")
KL_BASIC_VALUE_TYPE(Vector3, Vector3, "vector3")
KL_BASIC_VALUE_TYPE(Color, Color, "colour")
KL_BASIC_VALUE_TYPE(AnimationCurve, Curve, "curve")
KL_BASIC_VALUE_TYPE(LayerMask, LayerMask, "layer mask")
KL_BASIC_VALUE_TYPE(KeyCode, Key, "key")
#undef KL_BASIC_VALUE_TYPE

template <class E>
requires std::is_enum_v<E>
struct ValueTypeFor<E> {
  static ValueType Make() {
    static_assert(sizeof(E) == sizeof(int32_t), "reflected enumerations are 32-bit");
    const EnumInfo& info = DescribeEnum(E{});
    ValueType t{ValueKind::Enum, info.name};
    t.enumInfo = &info;
    return t;
  }
};

template <class T>
struct ValueTypeFor<Ref<T>> {
  static ValueType Make() {
    ValueType t{ValueKind::ObjectRef, "reference"};
    t.refToGameObject = std::is_same_v<T, GameObject>;
    t.refAccepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
    t.refSet = [](void* v, Object* o) { *static_cast<Ref<T>*>(v) = Ref<T>(dynamic_cast<T*>(o)); };
    t.refGet = [](const void* v) -> Object* {
      T* p = static_cast<const Ref<T>*>(v)->Get();
      return p ? dynamic_cast<Object*>(p) : nullptr;
    };
    return t;
  }
};

template <class T>
struct ValueTypeFor<std::vector<T>> {
  static ValueType Make() {
    ValueType t{ValueKind::List, "list"};
    t.element = &ValueTypeOf<T>();
    t.listSize = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
    t.listResize = [](void* v, size_t n) { static_cast<std::vector<T>*>(v)->resize(n); };
    t.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(v))[i]; };
    return t;
  }
};

// Plain records: types with KL_TYPE that are neither components nor assets.
template <class T>
requires(requires { T::kTypeName; } && !std::is_base_of_v<Component, T> &&
         !std::is_base_of_v<Asset, T>) struct ValueTypeFor<T> {
  static ValueType Make() {
    ValueType t{ValueKind::Record, T::kTypeName};
    t.record = [] { return &TypeOf<T>(); };
    return t;
  }
};

}  // namespace kl
