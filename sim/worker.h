#pragma once
// The stand-ins' worker thread. A job waits until the run's clock (real time since start, the
// virtual clock headless) has reached its due moment, then runs on the worker thread, as a real
// service's completion would. The main thread releases due jobs once a frame (Release); on the
// virtual clock it also waits until they have run, so a headless run delivers every answer in
// the same frame each time. Nothing else waits on the worker.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kl::sim {

class Worker {
 public:
  // `settle`: Release waits until the released jobs have run (deterministic runs). `clock`
  // reads the run's clock now; it is called on the thread that creates the worker (the main
  // thread) only.
  Worker(bool settle, std::function<double()> clock);
  // Stops the thread; jobs not yet run are dropped.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `job` on the worker once `delay` seconds of clock time have passed: counted from now on
  // the main thread, from the last release on other threads. A negative delay never comes due.
  // Any thread.
  void After(double delay, std::function<void()> job);
  // Main thread, once a frame: the clock is `now`; hands over every job due by then (also those
  // that released jobs queue, when they are due at once) and, when settling, waits for them.
  void Release(double now);
  // Jobs queued and not yet run (tests).
  size_t Pending() const;

 private:
  struct Job {
    double due;
    std::function<void()> run;
  };
  void Loop();

  const bool settle_;
  const std::function<double()> clock_;
  const std::thread::id mainThread_;
  mutable std::mutex lock_;
  std::condition_variable wake_;  // the thread: work to do or stop
  std::condition_variable idle_;  // the main thread: released work done
  std::vector<Job> waiting_;
  std::deque<std::function<void()>> ready_;
  double now_ = 0;
  int running_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace kl::sim
