/*
 * Replaces a file by write, fdatasync, rename and a sync of the directory, in that order. The data
 * has to be synced before the rename, or a power cut could leave the new name on incomplete
 * contents. Each failure path builds its message first, because close and unlink can change errno.
 */
#include "app/lib/replay/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kl::replay {

namespace {

std::string Why(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  // write may take only part of the bytes: 4 written out of 10 leaves 6 for the next round. An
  // interrupted call is repeated, and a result of 0 counts as a failure so the loop cannot spin.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& file,
                                std::initializer_list<std::string_view> pieces) {
  // The suffix is appended to the whole name, so the temporary file is in the target's own
  // directory, and rename does not cross file systems.
  std::filesystem::path temp = file;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Why(temp.string() + " cannot be created");
  for (std::string_view piece : pieces) {
    if (!WriteAll(fd, piece)) {
      std::string why = Why(temp.string() + " cannot be written");
      ::close(fd);
      ::unlink(temp.c_str());
      return why;
    }
  }
  if (::fdatasync(fd) != 0) {
    std::string why = Why(temp.string() + " cannot be synced");
    ::close(fd);
    ::unlink(temp.c_str());
    return why;
  }
  ::close(fd);
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    std::string why = Why(temp.string() + " cannot be renamed to " + file.string());
    ::unlink(temp.c_str());
    return why;
  }
  const std::filesystem::path parent = file.parent_path();
  // A bare file name has an empty parent, which means the current directory.
  const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Why(parent.string() + " cannot be opened to sync");
  const bool synced = ::fsync(dir) == 0;
  std::string why = synced ? std::string() : Why(parent.string() + " cannot be synced");
  ::close(dir);
  return why;
}

}  // namespace kl::replay
