#pragma once
// An exclusive advisory lock on a file of its own, held until the FileLock is destroyed or the
// process ends (however it ends: the kernel drops the lock with the last descriptor). Other
// processes taking the same lock are refused at once, never kept waiting.
#include <filesystem>
#include <string>

namespace kl::engine {

class FileLock {
 public:
  enum class Result { Taken, HeldElsewhere, Failed };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates `file` when missing and locks it. On HeldElsewhere or Failed, `error` says why and
  // nothing is held.
  Result Take(const std::filesystem::path& file, std::string& error);

 private:
  void Release();

  int fd_ = -1;
};

}  // namespace kl::engine
