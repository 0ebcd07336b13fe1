#include "engine/core/detached_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace kl::engine {

namespace {

// The file `program` names: itself when it holds a '/', else the first executable in PATH.
std::string Locate(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t end = dirs.find(':');
    std::string dir(dirs.substr(0, end));
    std::string file = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(file.c_str(), X_OK) == 0) return file;
    if (end == std::string_view::npos) return {};
    dirs.remove_prefix(end + 1);
  }
}

}  // namespace

// The child forks the grandchild and ends at once; the caller reaps the child straight away and
// the grandchild, orphaned, is reaped by the system. Between fork and exec only async-signal-safe
// calls are made, as other threads may hold locks. The grandchild reports a failed exec through
// a close-on-exec pipe, which otherwise closes unwritten when the program starts.
bool StartDetached(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) {
    error = "no program given";
    return false;
  }
  const std::string file = Locate(argv[0]);
  if (file.empty()) {
    error = argv[0] + " was not found";
    return false;
  }
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("cannot start ") + argv[0] + " (" + std::strerror(errno) + ")";
    return false;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execve(file.c_str(), args.data(), environ);
      const int why = errno;
      [[maybe_unused]] const ssize_t written = ::write(report[1], &why, sizeof why);
      ::_exit(127);
    }
    if (grandchild < 0) {
      const int why = errno;
      [[maybe_unused]] const ssize_t written = ::write(report[1], &why, sizeof why);
    }
    ::_exit(0);
  }
  const int forked = errno;
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    error = std::string("cannot start ") + argv[0] + " (" + std::strerror(forked) + ")";
    return false;
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int why = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &why, sizeof why)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof why)) {
    error = std::string("cannot start ") + argv[0] + " (" + std::strerror(why) + ")";
    return false;
  }
  return true;
}

}  // namespace kl::engine
