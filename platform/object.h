#pragma once
// Engine objects and the handles that refer to them. Every scene object, component and asset
// instance is an Object with an id; a Ref<T> holds that id, not a pointer, so a reference to an
// object that has been destroyed reads as empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kl {

struct ObjectId {
  uint32_t index = 0;       // slot in the object table; 0 is never used
  uint32_t generation = 0;  // bumped each time the slot is freed
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // The live object with this id, or nullptr once it has been destroyed. Main thread.
  static Object* Find(ObjectId id);
  // How many objects exist now (leak checks: a finished run leaves none of its own). Main thread.
  static size_t LiveCount();

 private:
  ObjectId id_;
};

// A handle to an object of type T (a scene object, a component type or an interface that
// components implement). Reads as empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) {
      id_ = AsObject(p)->Id();
    }
  }

  T* Get() const {
    if (id_.index == 0) return nullptr;
    Object* o = Object::Find(id_);
    return o ? Cast(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  ObjectId Id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  void Reset() { id_ = {}; }

 private:
  static const Object* AsObject(const T* p) { return dynamic_cast<const Object*>(p); }
  static T* Cast(Object* o) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }

  ObjectId id_;
};

}  // namespace kl
