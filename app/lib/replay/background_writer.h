#pragma once
// Writing one file whole and atomically (app/lib/replay/atomic_file.h) on a thread of its own,
// so the frame that asks does not wait for storage, which takes milliseconds to sync a file.
// Only the latest request counts: a write or a removal asked for while another waits replaces
// it, and requests are carried out in the order they were made. Made and used on the main
// thread; the failures are reported there.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kl::replay {

class BackgroundWriter {
 public:
  // `header` makes the text written before the contents (from them); it runs on the writer's
  // thread.
  BackgroundWriter(std::filesystem::path file, std::function<std::string(std::string_view)> header);
  // Carries out what waits, then ends the thread.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  void Write(std::string contents);
  void Remove();
  // Waits until every request so far is carried out.
  void Wait();
  // Why a request failed after the one before it had worked, once; empty otherwise. A file that
  // cannot be written is so told once, not at every write.
  std::string TakeFailure();

 private:
  void Run();

  const std::filesystem::path file_;
  const std::function<std::string(std::string_view)> header_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The waiting request: contents to write, or nullopt to remove the file.
  std::optional<std::optional<std::string>> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::string failure_;
  bool failing_ = false;  // the last request failed
  std::thread thread_;
};

}  // namespace kl::replay
