#include "engine/prefs/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kl::engine {

FileLock::~FileLock() {
  Release();
}

// flock rather than fcntl locks: an fcntl lock belongs to the process and is dropped when any of
// its descriptors of the file closes, and SQLite's own locks on the database are fcntl locks, so
// the lock lives in a file of its own. O_CLOEXEC keeps processes the game starts (the web
// opener) from inheriting it.
FileLock::Result FileLock::Take(const std::filesystem::path& file, std::string& error) {
  Release();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + file.string() + " (" + std::strerror(errno) + ")";
    return Result::Failed;
  }
  int rc = 0;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = "another process holds " + file.string();
      return Result::HeldElsewhere;
    }
    error = "cannot lock " + file.string() + " (" + std::strerror(why) + ")";
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kl::engine
