#pragma once
// This machine's memory, in the figures an Android device reports: the process's resident size
// stands for the heap in use, and the heap may grow by what the system has available.
#include <cstdint>

namespace kl::sim {

struct MachineMemory {
  int64_t maxMemory = 0;    ///< heap limit: resident size + available system memory
  int64_t totalMemory = 0;  ///< heap size: the resident size
  int64_t freeMemory = 0;   ///< free in the heap: none (the resident size is all in use)
  int64_t availMem = 0;     ///< the system's available memory
  int64_t totalMem = 0;     ///< the system's total memory
};

// Reads /proc/self/status and /proc/meminfo; zeros where they cannot be read.
MachineMemory ReadMachineMemory();

}  // namespace kl::sim
