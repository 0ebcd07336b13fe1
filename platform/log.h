#pragma once
// The log. Game code writes fixed lines at two levels: info (what the game calls a log line or
// a debug log line) and error. Every line is also kept in memory for scripts and tests.
#include <string>
#include <string_view>
#include <vector>

namespace kl {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
// Writes an info line. Any thread.
void Info(std::string_view text);
// Writes an error line. Any thread.
void Error(std::string_view text);
// Every line written since the engine started (or the test world was reset). Main thread.
std::vector<LogLine> Lines();
// True when a line containing `text` was written.
bool Contains(std::string_view text);
}  // namespace Log

}  // namespace kl
