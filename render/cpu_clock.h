#pragma once
// The processor time the calling thread, or the whole process, has used so far (user and system,
// every thread of the process counted for the latter). Differences of two readings give the
// processor time spent in between, which a wall clock overstates whenever the thread waits.
#include <time.h>

#include <chrono>

namespace kl::render {

inline std::chrono::nanoseconds CpuTimeOf(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

inline std::chrono::nanoseconds ThreadCpuTime() {
  return CpuTimeOf(CLOCK_THREAD_CPUTIME_ID);
}

inline std::chrono::nanoseconds ProcessCpuTime() {
  return CpuTimeOf(CLOCK_PROCESS_CPUTIME_ID);
}

}  // namespace kl::render
