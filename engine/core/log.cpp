/*
 * Keeps each logged line in memory and, while echo is on, also prints it to stderr through spdlog.
 * A single function-local state holds the lines, the echo switch and the logger, and the functions
 * here take its mutex before touching any of them. Lines pile up until ClearLog, so Lines and
 * Contains cover everything since then.
 */
#include "platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

#include "engine/core/log_capture.h"

namespace kl {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  bool echo = true;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    // The _st logger does no locking of its own; Write calls it with the state's mutex held.
    logger = spdlog::stderr_color_st("knucklelane");
    logger->set_pattern("[%l] %v");
    logger->set_level(spdlog::level::info);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.push_back({level, std::string(text)});
  if (s.echo) {
    // The text is passed as an argument, so braces in a message are printed as they are.
    s.logger->log(level == LogLevel::Error ? spdlog::level::err : spdlog::level::info, "{}", text);
  }
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

std::vector<LogLine> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.lines;
}

bool Log::Contains(std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const LogLine& l : s.lines) {
    if (l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

namespace engine {
void ClearLog() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

void SetLogEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}
}  // namespace engine

}  // namespace kl
