/*
 * Turns script text into a list of actions, then runs them in order between frames. Reading is a
 * separate pass: the first word of each line selects a registered reader, which is called at once,
 * so a bad line is refused before any action has run. Execute later calls the stored actions with
 * the runner itself as their Run, and an action that needs time to pass gets its frames through
 * the runner's frame callback. A quit request from the game is checked between frames and between
 * lines.
 */
#include "app/lib/script/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/lib/script/target.h"
#include "app/lib/script/words.h"
#include "platform/app.h"

namespace kl::script {

namespace {
// A script file larger than this is refused unread.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;
}  // namespace

// After a refusal `script` still holds the lines read before the bad one, so the returned text
// must be checked before running it.
std::string ReadScript(std::string_view text, const std::string& file, Script& script) {
  script = Script{file, {}};
  int number = 0;
  size_t at = 0;
  // With `<=` the text after the last newline is also read as a line, even when empty; `at` then
  // passes the size and the loop ends.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    auto refused = [&](const std::string& why) {
      return CutLongWords(file + ":" + std::to_string(number) + ": " + why);
    };
    Words words;
    std::string error;
    if (!SplitWords(line, words, error)) return refused(error);
    if (words.empty()) continue;
    const CommandReader* reader = FindCommand(words[0]);
    if (!reader) return refused("unknown command '" + words[0] + "'");
    Words rest(words.begin() + 1, words.end());
    Action action = (*reader)(rest, error);
    // An empty action is what marks a refusal; `error` is not looked at when the reader returned a
    // usable action.
    if (!action) {
      if (error.empty()) error = "the command '" + words[0] + "' cannot be read";
      return refused(words[0] + ": " + error);
    }
    std::string_view trimmed = line.substr(line.find_first_not_of(" \t"));
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
      trimmed.remove_suffix(1);
    script.lines.push_back({number, std::string(trimmed), std::move(action)});
  }
  return {};
}

std::string ReadScriptFile(const std::string& path, Script& script) {
  auto refused = [&](const std::string& why) {
    return CutLongWords(path) + ": cannot be read (" + why + ")";
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return refused(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return refused("it is a directory");
  }
  // Read in pieces up to one byte past the limit, so an endless file (/dev/zero, a pipe that
  // never ends) is refused instead of filling memory.
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may change errno, so the reason is kept first.
      const int why = errno;
      ::close(fd);
      return refused(std::strerror(why));
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > kMaxScriptBytes) {
      ::close(fd);
      return refused("larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    }
  }
  ::close(fd);
  return ReadScript(text, path, script);
}

ScriptRunner::ScriptRunner(std::function<void()> frame, double frameLength)
    : frame_(std::move(frame)), frameLength_(frameLength) {}

Outcome ScriptRunner::Execute(const Script& script) {
  for (size_t i = 0; i < script.lines.size(); ++i) {
    const ScriptLine& line = script.lines[i];
    std::string where = script.file + ":" + std::to_string(line.number) + ": ";
    if (std::optional<Failure> failure = line.action(*this)) {
      return {failure->status,
              CutLongWords(where + "expected " + failure->expected + ", found " + failure->found)};
    }
    // A failure of the line is reported before a quit is considered, and a quit during the last
    // line still counts as success because nothing was left to run.
    if (Application::QuitRequested() && i + 1 < script.lines.size()) {
      return {1, CutLongWords(where + "the game quit after '" + line.text +
                              "'; the lines after it did not run")};
    }
  }
  return {};
}

bool ScriptRunner::AdvanceFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (Application::QuitRequested()) return false;
    frame_();
  }
  return !Application::QuitRequested();
}

bool ScriptRunner::AdvanceUntil(const std::function<bool()>& done, double timeoutSeconds) {
  const long long limit = FramesToCover(timeoutSeconds, frameLength_);
  // A timeout of 0.5 s at 60 fps allows 30 frames and up to 31 checks, the last one after the
  // loop. `done` is asked before the quit flag, so a condition met by the very frame that quit
  // still counts.
  for (long long i = 0; i < limit; ++i) {
    if (done()) return true;
    if (Application::QuitRequested()) return false;
    frame_();
  }
  return done();
}

std::vector<Object*> ScriptRunner::Resolve(std::string_view text, std::string& found) {
  Target target;
  if (!ReadTarget(text, target, found)) return {};
  std::vector<Object*> out;
  for (const Place& p : script::Resolve(target, found)) {
    if (Object* thing = p.Thing()) {
      // A reference field stands for what it refers to; other values and empty references are
      // dropped.
      out.push_back(thing);
    } else if (p.type->kind == ValueKind::ObjectRef) {
      if (Object* referent = p.type->refGet(p.value)) out.push_back(referent);
    }
  }
  if (out.empty() && found.empty()) found = std::string(text) + " names no object or component";
  return out;
}

}  // namespace kl::script
