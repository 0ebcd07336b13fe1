#include "sim/machine_memory.h"

#include <fstream>
#include <string>

namespace kl::sim {

namespace {
// The value in kB of the line "NAME: VALUE kB" of a /proc file, in bytes; 0 when absent.
int64_t ProcBytes(const char* file, const std::string& name) {
  std::ifstream in(file);
  const std::string prefix = name + ":";
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(prefix)) continue;
    try {
      return std::stoll(line.substr(prefix.size())) * 1024;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}
}  // namespace

MachineMemory ReadMachineMemory() {
  MachineMemory m;
  m.totalMemory = ProcBytes("/proc/self/status", "VmRSS");
  m.availMem = ProcBytes("/proc/meminfo", "MemAvailable");
  m.totalMem = ProcBytes("/proc/meminfo", "MemTotal");
  m.maxMemory = m.totalMemory + m.availMem;
  return m;
}

}  // namespace kl::sim
