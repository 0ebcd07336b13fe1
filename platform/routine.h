#pragma once
// Routines: C++20 coroutines owned by a component. A routine runs at once when started, up to
// its first wait, and is resumed by the frame loop when its wait is over:
//
//   kl::Routine Blink() {
//     co_await kl::Seconds{1.0f};     // scaled game time
//     co_await kl::RealSeconds{0.5f}; // real time, also while the time scale is 0
//     co_await kl::NextFrame{};
//     co_await kl::NextFixedStep{};   // after the next physics step
//     co_await kl::EndOfFrame{};
//     co_await kl::Until{[this] { return ready; }};
//     co_await OtherRoutine();        // runs another routine to its end
//   }
//   StartRoutine(Blink());
//
// A routine ends when its component's object is destroyed or deactivated, when its scene is
// replaced, or when stopped (StopRoutine / StopAllRoutines). A wait of t seconds resumes in the
// first frame whose clock has reached the wait's start plus t; no wait resumes in the frame it
// began in.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace kl {

struct Seconds {
  float seconds;
};
struct RealSeconds {
  float seconds;
};
struct NextFrame {};
struct NextFixedStep {};
struct EndOfFrame {};
struct Until {
  std::function<bool()> predicate;
};

namespace detail {
struct RoutineEntry;  // the scheduler's record of one running routine

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, NextFixedStep, EndOfFrame, Until };

struct RoutinePromiseBase {
  RoutineEntry* entry = nullptr;         // set for the whole chain of nested routines
  std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
  std::exception_ptr error;
};

// Records the wait on the routine's entry (implemented by the engine's scheduler).
void BeginWait(RoutineEntry* entry, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               std::function<bool()> predicate);
void ReportRoutineError(RoutineEntry* entry, std::exception_ptr error);
}  // namespace detail

class Routine {
 public:
  struct promise_type : detail::RoutinePromiseBase {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { detail::ReportRoutineError(entry, std::current_exception()); }

    template <class W>
    auto await_transform(W&& wait) {
      return Awaiter<std::decay_t<W>>{this, std::forward<W>(wait)};
    }
    Routine&& await_transform(Routine&& child) { return std::move(child); }
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the coroutine (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().entry = parent.promise().entry;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  template <class W>
  struct Awaiter;

  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

template <class W>
struct Routine::Awaiter {
  promise_type* promise;
  W wait;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> leaf) {
    using detail::WaitKind;
    if constexpr (std::is_same_v<W, Seconds>) {
      detail::BeginWait(promise->entry, leaf, WaitKind::Seconds, wait.seconds, {});
    } else if constexpr (std::is_same_v<W, RealSeconds>) {
      detail::BeginWait(promise->entry, leaf, WaitKind::RealSeconds, wait.seconds, {});
    } else if constexpr (std::is_same_v<W, NextFrame>) {
      detail::BeginWait(promise->entry, leaf, WaitKind::NextFrame, 0, {});
    } else if constexpr (std::is_same_v<W, NextFixedStep>) {
      detail::BeginWait(promise->entry, leaf, WaitKind::NextFixedStep, 0, {});
    } else if constexpr (std::is_same_v<W, EndOfFrame>) {
      detail::BeginWait(promise->entry, leaf, WaitKind::EndOfFrame, 0, {});
    } else if constexpr (std::is_same_v<W, Until>) {
      detail::BeginWait(promise->entry, leaf, WaitKind::Until, 0, std::move(wait.predicate));
    } else {
      static_assert(sizeof(W) == 0, "not something a routine can wait for");
    }
  }
  void await_resume() const noexcept {}
};

// Identifies a started routine, for StopRoutine.
struct RoutineId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace kl
