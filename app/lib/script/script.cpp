#include "app/lib/script/script.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/lib/script/target.h"
#include "app/lib/script/words.h"
#include "platform/app.h"

namespace kl::script {

std::string ReadScript(std::string_view text, const std::string& file, Script& script) {
  script = Script{file, {}};
  int number = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    Words words;
    std::string error;
    if (!SplitWords(line, words, error)) return file + ":" + std::to_string(number) + ": " + error;
    if (words.empty()) continue;
    const CommandReader* reader = FindCommand(words[0]);
    if (!reader) {
      return file + ":" + std::to_string(number) + ": unknown command '" + words[0] + "'";
    }
    Words rest(words.begin() + 1, words.end());
    Action action = (*reader)(rest, error);
    if (!action) {
      if (error.empty()) error = "the command '" + words[0] + "' cannot be read";
      return file + ":" + std::to_string(number) + ": " + words[0] + ": " + error;
    }
    std::string_view trimmed = line.substr(line.find_first_not_of(" \t"));
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
      trimmed.remove_suffix(1);
    script.lines.push_back({number, std::string(trimmed), std::move(action)});
  }
  return {};
}

std::string ReadScriptFile(const std::string& path, Script& script) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read (" + std::strerror(errno) + ")";
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return path + ": cannot be read";
  return ReadScript(text.str(), path, script);
}

ScriptRunner::ScriptRunner(std::function<void()> frame, double frameLength)
    : frame_(std::move(frame)), frameLength_(frameLength) {}

Outcome ScriptRunner::Execute(const Script& script) {
  for (size_t i = 0; i < script.lines.size(); ++i) {
    const ScriptLine& line = script.lines[i];
    std::string where = script.file + ":" + std::to_string(line.number) + ": ";
    if (std::optional<Failure> failure = line.action(*this)) {
      return {failure->status,
              where + "expected " + failure->expected + ", found " + failure->found};
    }
    if (Application::QuitRequested() && i + 1 < script.lines.size()) {
      return {1, where + "the game quit after '" + line.text + "'; the lines after it did not run"};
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
      out.push_back(thing);
    } else if (p.type->kind == ValueKind::ObjectRef) {
      if (Object* referent = p.type->refGet(p.value)) out.push_back(referent);
    }
  }
  if (out.empty() && found.empty()) found = std::string(text) + " names no object or component";
  return out;
}

}  // namespace kl::script
