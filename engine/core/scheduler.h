#pragma once
// Routines and delayed operations of components, resumed by the frame loop (world.h).
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace kl {

class Component;
struct TimeState;

namespace detail {
struct RoutineEntry {
  RoutineId id;
  ObjectId owner;
  std::string name;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double until = 0;                   // Seconds / RealSeconds: when the wait is over
  int frameBegun = 0;                 // frame in which the wait began
  unsigned long long fixedBegun = 0;  // fixed steps run when the wait began
  std::function<bool()> predicate;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};
}  // namespace detail

class Scheduler {
 public:
  explicit Scheduler(const TimeState& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  RoutineId Start(Component& owner, std::string_view name, Routine routine);
  void Stop(RoutineId id);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  size_t RunningCount() const;

  void Invoke(Component& owner, std::string_view op, double delay, double rate);
  void CancelInvoke(const Component& owner);
  void CancelInvoke(const Component& owner, std::string_view op);
  bool IsInvoking(const Component& owner, std::string_view op) const;

  // Step 5 of the frame: routines whose wait is over, then delayed operations that are due.
  void ResumeFrame();
  // After each fixed step's physics: routines waiting for the next fixed step.
  void ResumeFixedStep();
  // Step 7: routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  // Everything owned by `owner` (its object is being destroyed).
  void Forget(const Component& owner);

  // Called by the routines' awaiters.
  void BeginWait(detail::RoutineEntry* entry, std::coroutine_handle<> leaf, detail::WaitKind kind,
                 double seconds, std::function<bool()> predicate);

 private:
  struct InvokeEntry {
    ObjectId owner;
    std::string op;
    double due;
    double rate;  // < 0: once
    int frameScheduled;
    bool cancelled = false;
  };

  void Resume(detail::RoutineEntry* entry);
  void Compact();
  template <class Pred>
  void StopWhere(Pred pred);

  const TimeState& time_;
  std::vector<std::unique_ptr<detail::RoutineEntry>> routines_;
  std::vector<InvokeEntry> invokes_;
  unsigned long long nextId_ = 1;
  int resuming_ = 0;
};

}  // namespace kl
