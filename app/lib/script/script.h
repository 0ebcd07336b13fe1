#pragma once
// Scenario scripts: reading a script into actions (every line is checked before anything runs)
// and running them between the frames of a headless run.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/script/registry.h"

namespace kl::script {

struct ScriptLine {
  int number = 0;
  std::string text;
  Action action;
};

struct Script {
  std::string file;  // as named in messages
  std::vector<ScriptLine> lines;
};

// Reads a script's text. Returns "FILE:LINE: reason" for the first line that cannot be read,
// or an empty text on success.
std::string ReadScript(std::string_view text, const std::string& file, Script& script);
// Reads a script file; "FILE: cannot be read (reason)" when it cannot be opened or read, is a
// directory, or holds more than 16 MiB.
std::string ReadScriptFile(const std::string& path, Script& script);

// How a run ended: status 0 when every line went as written, otherwise the failing line's
// status (1: the game did not behave as expected; 2: a file could not be read or written) and
// the message "FILE:LINE: expected ..., found ...".
struct Outcome {
  int status = 0;
  std::string message;
};

// Runs a script on the current world. `frame` runs one frame of `frameLength` seconds; the
// first line runs at once, so the caller runs the first scene's first frame before.
class ScriptRunner final : public Run {
 public:
  ScriptRunner(std::function<void()> frame, double frameLength);

  Outcome Execute(const Script& script);

  double FrameLength() const override { return frameLength_; }
  bool AdvanceFrames(int frames) override;
  bool AdvanceUntil(const std::function<bool()>& done, double timeoutSeconds) override;
  std::vector<Object*> Resolve(std::string_view target, std::string& found) override;

 private:
  std::function<void()> frame_;
  double frameLength_;
};

}  // namespace kl::script
