/*
 * Jobs wait in waiting_ with a due moment, move to ready_ once Release finds them due, and run
 * from there one at a time in Loop on the worker thread. One mutex guards both queues, the last
 * released time and the flags. When settling, Release sleeps on idle_ until Loop has drained
 * ready_, then looks again, because those jobs may have queued others already due.
 */
#include "sim/worker.h"

#include <algorithm>

#include "platform/log.h"

namespace kl::sim {

// thread_ is declared last, so Loop starts only after the mutex, queues and flags are constructed.
Worker::Worker(bool settle, std::function<double()> clock)
    : settle_(settle),
      clock_(std::move(clock)),
      mainThread_(std::this_thread::get_id()),
      thread_([this] { Loop(); }) {}

Worker::~Worker() {
  {
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Worker::After(double delay, std::function<void()> job) {
  if (delay < 0) return;
  const bool main = std::this_thread::get_id() == mainThread_;
  const double now = main ? clock_() : 0;
  std::lock_guard guard(lock_);
  waiting_.push_back({(main ? now : now_) + delay, std::move(job)});
}

size_t Worker::Pending() const {
  std::lock_guard guard(lock_);
  return waiting_.size() + ready_.size() + static_cast<size_t>(running_);
}

void Worker::Release(double now) {
  std::unique_lock guard(lock_);
  now_ = now;
  for (;;) {
    // In order of due moment, then of queueing.
    std::stable_sort(waiting_.begin(), waiting_.end(),
                     [](const Job& a, const Job& b) { return a.due < b.due; });
    // The 1e-9 absorbs rounding: 0.1 + 0.2 comes out just above 0.3 yet counts as due at 0.3.
    auto firstLater = std::find_if(waiting_.begin(), waiting_.end(),
                                   [&](const Job& j) { return j.due > now_ + 1e-9; });
    if (firstLater == waiting_.begin()) return;
    for (auto it = waiting_.begin(); it != firstLater; ++it)
      ready_.push_back(std::move(it->run));
    waiting_.erase(waiting_.begin(), firstLater);
    wake_.notify_all();
    if (!settle_) return;
    idle_.wait(guard, [&] { return (ready_.empty() && running_ == 0) || stop_; });
  }
}

void Worker::Loop() {
  std::unique_lock guard(lock_);
  for (;;) {
    wake_.wait(guard, [&] { return stop_ || !ready_.empty(); });
    if (stop_) return;
    std::function<void()> job = std::move(ready_.front());
    ready_.pop_front();
    ++running_;
    // The job runs unlocked because it may call After, which takes the same non-recursive mutex.
    guard.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("a stand-in's job failed: ") + e.what());
    }
    guard.lock();
    --running_;
    if (ready_.empty() && running_ == 0) idle_.notify_all();
  }
}

}  // namespace kl::sim
