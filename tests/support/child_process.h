#pragma once
// A program the test starts as a child process, whose standard output is read line by line.
// Killed and reaped at the latest when this goes out of scope.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kl::test {

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // The next whole line of output, or false once the output has ended.
  bool ReadLine(std::string& line);

  // Kills the child with SIGKILL and returns its wait status.
  int Kill();
  // Waits for the child to end by itself and returns its wait status.
  int Wait();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int status_ = 0;
  std::string pending_;
};

}  // namespace kl::test
