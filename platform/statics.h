#pragma once
// Process-wide state of the game (single instances, registries, event lists, flags) is held in
// Static<T> values. They behave like plain statics, but the test world can put every one of them
// back to its initial value between tests, so no test sees another's state.
#include <functional>
#include <utility>

namespace kl {

namespace statics {
// Registers a function that restores one static to its initial value. Called at start-up.
void Register(std::function<void()> reset);
// Restores every registered static. Main thread, between tests.
void ResetAll();
}  // namespace statics

template <class T>
class Static {
 public:
  Static() : Static(Default{}) {}
  template <class... A>
  explicit Static(A... initial) : value_(initial...) {
    statics::Register([this, initial...] {
      value_.~T();
      new (&value_) T(initial...);
    });
  }
  Static(const Static&) = delete;
  Static& operator=(const Static&) = delete;

  T& operator*() { return value_; }
  T* operator->() { return &value_; }
  T& get() { return value_; }
  template <class U>
  Static& operator=(U&& v) {
    value_ = std::forward<U>(v);
    return *this;
  }
  operator T&() { return value_; }

 private:
  struct Default {};
  explicit Static(Default) : value_() {
    statics::Register([this] {
      value_.~T();
      new (&value_) T();
    });
  }
  T value_;
};

}  // namespace kl
