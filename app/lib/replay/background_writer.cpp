/*
 * Hands requests from the calling thread to one worker through a single slot, guarded by one
 * mutex. Run empties the slot, works with the mutex released and then records the outcome. The one
 * condition variable wakes the worker for a request or a stop, and wakes Wait when the work is
 * done.
 */
#include "app/lib/replay/background_writer.h"

#include <system_error>
#include <utility>

#include "app/lib/replay/atomic_file.h"

namespace kl::replay {

BackgroundWriter::BackgroundWriter(std::filesystem::path file,
                                   std::function<std::string(std::string_view)> header)
    : file_(std::move(file)), header_(std::move(header)), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWriter::Write(std::string contents) {
  {
    std::lock_guard lock(mutex_);
    pending_.emplace(std::move(contents));
  }
  changed_.notify_all();
}

void BackgroundWriter::Remove() {
  {
    std::lock_guard lock(mutex_);
    // This fills the slot with an empty inner optional, which means removal. Assigning nullopt to
    // pending_ would cancel the request instead.
    pending_.emplace(std::nullopt);
  }
  changed_.notify_all();
}

void BackgroundWriter::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::string BackgroundWriter::TakeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(failure_, {});
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stop_; });
    // Reached without a request only when stopping, so a request still waiting at destruction is
    // carried out first.
    if (!pending_) return;
    std::optional<std::string> contents = std::move(*pending_);
    pending_.reset();
    // Set under the same lock that empties the slot, so Wait cannot take the gap for idleness.
    busy_ = true;
    lock.unlock();
    std::string why;
    if (contents) {
      why = WriteFileAtomically(file_, {header_(*contents), *contents});
    } else {
      std::error_code error;
      std::filesystem::remove(file_, error);
      if (error) why = file_.string() + " cannot be removed: " + error.message();
    }
    lock.lock();
    busy_ = false;
    // Only the change from working to failing is kept: fail, fail, success, fail yields two
    // reports.
    if (!why.empty() && !failing_) failure_ = why;
    failing_ = !why.empty();
    changed_.notify_all();
  }
}

}  // namespace kl::replay
