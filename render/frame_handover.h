#pragma once
// Hands the frames the game thread builds to a render thread of their own, which draws them. Two
// packets alternate: the game thread builds the next frame into one while the render thread draws
// the other, and at most one frame is in flight. A packet's memory is kept from frame to frame, so
// once warm a frame allocates nothing here. Every member is called on the game thread (the one
// that made the hand-over) but the drawing and showing functions, which run on the render thread.
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "render/cpu_clock.h"

namespace kl::render {

template <typename Packet>
class FrameHandover {
 public:
  using Clock = std::chrono::steady_clock;
  // The render thread's time spent on handed frames (wall time, drawing and showing them), its
  // processor time for drawing them and for showing them, and how many it drew.
  struct DrawTime {
    Clock::duration spent{};
    std::chrono::nanoseconds drawCpu{};
    std::chrono::nanoseconds showCpu{};
    long long frames = 0;
  };

  // Starts the render thread, which calls `draw` for each packet handed over and then `show`
  // (when given).
  explicit FrameHandover(std::function<void(Packet&)> draw, std::function<void()> show = {})
      : draw_(std::move(draw)), show_(std::move(show)), thread_([this] { Serve(); }) {}
  // Waits for the frame in flight and ends the render thread.
  ~FrameHandover() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  FrameHandover(const FrameHandover&) = delete;
  FrameHandover& operator=(const FrameHandover&) = delete;

  // The packet to build the next frame into: the render thread does not read it until Hand.
  Packet& Building() { return packets_[building_]; }
  // The packet handed over last (the one Building() was before the last Hand). The render thread
  // may still be drawing it: read it only after Wait.
  Packet& Handed() { return packets_[building_ ^ 1]; }

  // Waits for the frame in flight, then hands Building() to the render thread and returns at
  // once; Building() is the other packet from then on.
  void Hand() {
    Wait();
    building_ ^= 1;
    Post(Task::Draw);
  }

  // Returns once the render thread has finished the frame in flight (at once when there is none).
  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return task_ == Task::None; });
  }

  // Runs `job` on the render thread once the frame in flight is drawn, and returns when it has
  // run. Both packets are the job's to read while it runs.
  void Run(const std::function<void()>& job) {
    Wait();
    job_ = &job;
    Post(Task::Job);
    Wait();
    job_ = nullptr;
  }

  // The render thread's drawing time since the previous call.
  DrawTime TakeDrawTime() {
    std::lock_guard lock(mutex_);
    return std::exchange(drawn_, {});
  }

 private:
  enum class Task { None, Draw, Job };

  void Post(Task task) {
    {
      std::lock_guard lock(mutex_);
      task_ = task;
    }
    wake_.notify_one();
  }

  // The render thread: one task at a time until stopped with none pending.
  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return task_ != Task::None || stopping_; });
      if (task_ == Task::None) return;
      const Task task = task_;
      lock.unlock();
      // The processor-time readings lie within the wall-clock ones, so that a frame's processor
      // time is never counted over a longer stretch than its wall time.
      const Clock::time_point began = Clock::now();
      const std::chrono::nanoseconds cpuBegan = ThreadCpuTime();
      std::chrono::nanoseconds cpuDrawn = cpuBegan;
      if (task == Task::Draw) {
        draw_(Handed());
        cpuDrawn = ThreadCpuTime();
        if (show_) show_();
      } else {
        (*job_)();
      }
      const std::chrono::nanoseconds cpuEnded = ThreadCpuTime();
      const Clock::duration spent = Clock::now() - began;
      lock.lock();
      if (task == Task::Draw) {
        drawn_.spent += spent;
        drawn_.drawCpu += cpuDrawn - cpuBegan;
        drawn_.showCpu += cpuEnded - cpuDrawn;
        ++drawn_.frames;
      }
      task_ = Task::None;
      idle_.notify_all();
    }
  }

  std::array<Packet, 2> packets_;
  int building_ = 0;  // game thread only; the render thread reads it while the game thread waits
  std::function<void(Packet&)> draw_;
  std::function<void()> show_;
  const std::function<void()>* job_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;  // a task was posted, or the thread is to stop
  std::condition_variable idle_;  // the task has been done
  Task task_ = Task::None;
  bool stopping_ = false;
  DrawTime drawn_;
  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace kl::render
