/*
 * Runs coroutines and delayed named operations of components against the clocks in TimeState.
 * Start makes an entry and runs the routine at once; when it waits, BeginWait records what for,
 * and the three resume passes continue the entries that are due. A routine that ends or is stopped
 * has its coroutine destroyed and its entry marked finished. The entry itself is erased by Compact
 * only when nothing is being resumed, because resumed code may start or stop routines while the
 * list is being walked.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/world.h"
#include "platform/log.h"

namespace kl {

namespace {
// Waits compare clocks with a little slack, so a wait of exactly k frames is not a frame late
// because of rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

namespace detail {
void BeginWait(RoutineEntry* entry, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               std::function<bool()> predicate) {
  World::Current().scheduler().BeginWait(entry, leaf, kind, seconds, std::move(predicate));
}

void ReportRoutineError(RoutineEntry* entry, std::exception_ptr error) {
  std::string what = "unknown error";
  try {
    // Rethrowing is how the message behind an exception_ptr is reached; a type not derived from
    // std::exception leaves "unknown error".
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("routine " + (entry && !entry->name.empty() ? "'" + entry->name + "' " : "") +
             "failed: " + what);
}
}  // namespace detail

Scheduler::~Scheduler() {
  for (auto& r : routines_) {
    // Finished entries that were not compacted yet have an empty root.
    if (r->root) r->root.destroy();
  }
}

RoutineId Scheduler::Start(Component& owner, std::string_view name, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<detail::RoutineEntry>();
  entry->id = {nextId_++};
  entry->owner = owner.Id();
  entry->name = std::string(name);
  Routine::Handle handle = routine.Release();
  handle.promise().entry = entry.get();
  // From here on the entry is responsible for the coroutine: Resume, StopWhere or the destructor
  // destroys it.
  entry->root = handle;
  entry->leaf = handle;
  detail::RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  Resume(raw);
  // Resume does not compact, so the entry is still there even if the routine has already run to
  // its end.
  return raw->id;
}

void Scheduler::BeginWait(detail::RoutineEntry* entry, std::coroutine_handle<> leaf,
                          detail::WaitKind kind, double seconds, std::function<bool()> predicate) {
  using detail::WaitKind;
  // The wait may begin in a nested coroutine, so the handle to continue is kept apart from the
  // root, which is the one to destroy.
  entry->leaf = leaf;
  entry->wait = kind;
  entry->frameBegun = time_.frame;
  entry->fixedBegun = time_.fixedStep;
  entry->predicate = std::move(predicate);
  if (kind == WaitKind::Seconds) {
    // A wait begun in a fixed step counts from the fixed clock: 0.5 seconds from fixedTime 2.0
    // ends at 2.5, which ResumeFrame compares with gameTime.
    entry->until = (time_.inFixedStep ? time_.fixedTime : time_.gameTime) + seconds;
  } else if (kind == WaitKind::RealSeconds) {
    entry->until = time_.realTime + seconds;
  }
}

void Scheduler::Resume(detail::RoutineEntry* entry) {
  // Cleared before resuming, because the coroutine sets its next wait during the call; clearing it
  // afterwards would lose that wait.
  entry->wait = detail::WaitKind::None;
  entry->running = true;
  // A counter rather than a flag, since a running routine can Start another and so nest this call.
  ++resuming_;
  entry->leaf.resume();
  --resuming_;
  entry->running = false;
  // A routine stopped during its own run gets here once it has given control back, and only then
  // can it be destroyed.
  if (entry->root.done() || entry->stopped) {
    entry->finished = true;
    entry->root.destroy();
    entry->root = {};
  }
}

template <class Pred>
void Scheduler::StopWhere(Pred pred) {
  for (auto& r : routines_) {
    if (r->finished || r->stopped || !pred(*r)) continue;
    r->stopped = true;
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // only flagged and Resume finishes the job.
    if (!r->running) {
      r->finished = true;
      r->root.destroy();
      r->root = {};
    }
  }
  if (resuming_ == 0) Compact();
}

void Scheduler::Stop(RoutineId id) {
  StopWhere([&](const detail::RoutineEntry& r) { return r.id == id; });
}

void Scheduler::Stop(const Component& owner, std::string_view name) {
  StopWhere([&](const detail::RoutineEntry& r) { return r.owner == owner.Id() && r.name == name; });
}

void Scheduler::StopAll(const Component& owner) {
  StopWhere([&](const detail::RoutineEntry& r) { return r.owner == owner.Id(); });
}

size_t Scheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& r) { return !r->finished; }));
}

void Scheduler::Invoke(Component& owner, std::string_view op, double delay, double rate) {
  // Uses the same choice of clock as BeginWait.
  double now = time_.inFixedStep ? time_.fixedTime : time_.gameTime;
  invokes_.push_back({owner.Id(), std::string(op), now + delay, rate, time_.frame, false});
}

void Scheduler::CancelInvoke(const Component& owner) {
  for (auto& i : invokes_) {
    // Only marked: the call may come from an operation that ResumeFrame is running, and erasing
    // would shift the entries under its index. ResumeFrame erases them after its loop.
    if (i.owner == owner.Id()) i.cancelled = true;
  }
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view op) {
  for (auto& i : invokes_) {
    if (i.owner == owner.Id() && i.op == op) i.cancelled = true;
  }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view op) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& i) {
    return !i.cancelled && i.owner == owner.Id() && i.op == op;
  });
}

void Scheduler::Forget(const Component& owner) {
  StopAll(owner);
  CancelInvoke(owner);
}

void Scheduler::ResumeFrame() {
  using detail::WaitKind;
  ++resuming_;
  // The count is taken first, so routines started during the pass are left out; Start has already
  // run them. Indexing survives growth of the vector, and the entries stay put because each is
  // allocated separately.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineEntry* r = routines_[i].get();
    // A wait begun in this frame is held back: a NextFrame wait begun in frame 7 resumes in frame
    // 8 at the earliest.
    if (r->finished || r->running || r->frameBegun >= time_.frame) continue;
    bool due = false;
    switch (r->wait) {
      case WaitKind::Seconds:
        due = time_.gameTime + kTimeSlack >= r->until;
        break;
      case WaitKind::RealSeconds:
        due = time_.realTime + kTimeSlack >= r->until;
        break;
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::Until:
        due = !r->predicate || r->predicate();
        break;
      // Waits for a fixed step or the end of the frame belong to the other two passes.
      default:
        break;
    }
    if (due) Resume(r);
  }
  --resuming_;

  const size_t m = invokes_.size();
  for (size_t i = 0; i < m; ++i) {
    InvokeEntry& inv = invokes_[i];
    if (inv.cancelled || inv.frameScheduled >= time_.frame) continue;
    if (time_.gameTime + kTimeSlack < inv.due) continue;
    auto* owner = dynamic_cast<Component*>(Object::Find(inv.owner));
    // Copied because the operation may call Invoke itself, and growth of the vector would
    // invalidate the entry's own string during the call.
    std::string op = inv.op;
    if (inv.rate < 0) {
      // Done before the call, so the operation no longer sees itself as pending and can Invoke
      // itself again.
      inv.cancelled = true;
    } else {
      // Counts from the due time, not from now, so delays do not add up: due at 1.0 with a rate of
      // 0.5 and run at 1.02, it is next due at 1.5. The minimum keeps a rate of 0 moving forward.
      // An entry runs at most once per pass, even if it is several periods late.
      inv.due += std::max(inv.rate, 1e-4);
    }
    if (!owner) {
      invokes_[i].cancelled = true;
      continue;
    }
    const OpInfo* info = owner->Type().FindOp(op);
    if (!info) {
      Log::Error("Trying to Invoke method: " + owner->Type().name + "." + op +
                 " couldn't be called.");
      invokes_[i].cancelled = true;
      continue;
    }
    World::SafeCall(owner, op.c_str(), [&] { info->invoke(owner, {}); });
  }
  std::erase_if(invokes_, [](const InvokeEntry& i) { return i.cancelled; });
  Compact();
}

void Scheduler::ResumeFixedStep() {
  ++resuming_;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineEntry* r = routines_[i].get();
    if (r->finished || r->running || r->wait != detail::WaitKind::NextFixedStep) continue;
    // A wait begun at fixed step 5 resumes only once the counter has passed 5.
    if (r->fixedBegun >= time_.fixedStep) continue;
    Resume(r);
  }
  --resuming_;
  Compact();
}

void Scheduler::ResumeEndOfFrame() {
  ++resuming_;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineEntry* r = routines_[i].get();
    // No frame check is needed: each entry is visited once, so a routine that waits for the end of
    // the frame again is left to the next pass.
    if (r->finished || r->running || r->wait != detail::WaitKind::EndOfFrame) continue;
    Resume(r);
  }
  --resuming_;
  Compact();
}

void Scheduler::Compact() {
  // A pass or an outer Resume still holds pointers or indexes into the list; the pass compacts
  // when it ends.
  if (resuming_ > 0) return;
  std::erase_if(routines_, [](const auto& r) { return r->finished; });
}

}  // namespace kl
