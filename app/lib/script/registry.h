#pragma once
// The vocabulary of scenario scripts. The interpreter's own commands and conditions are
// registered here like everyone else's, so any facility can add words without touching the
// interpreter: in one of its .cpp files, at start-up,
//
//   [[maybe_unused]] static const bool kClick = kl::script::RegisterCommand(
//       "click", [](const kl::script::Words& words, std::string& error) -> kl::script::Action {
//         if (words.size() != 1) {
//           error = "click takes one object path";
//           return {};
//         }
//         std::string path = words[0];
//         return [path](kl::script::Run& run) -> std::optional<kl::script::Failure> {
//           ... press and release; on trouble: return kl::script::Failure{"an object at " +
//               path, "none"};
//           return std::nullopt;
//         };
//       });
//
// Readers run when the script is read, before its first command, so a malformed line stops the
// run with exit status 2 before anything happened; the actions and checks they return run
// between frames, on the main thread. Words are a line's words after the first one, with quotes
// removed ("two words" is one word).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kl {
class Object;
}

namespace kl::script {

using Words = std::vector<std::string>;

// Why a command or a condition did not go as the script said. The run stops and prints
// "FILE:LINE: expected <expected>, found <found>"; `status` is the exit status (1: the game did
// not behave as expected; 2: a file could not be read or written).
struct Failure {
  std::string expected;
  std::string found;
  int status = 1;
};

// The frames that cover `seconds` of clock time at `frameLength` seconds a frame: up to the
// first frame whose clock has reached now + seconds, so a part of a frame counts whole (30 frames
// for 0.5 s at 60 fps, 31 for 0.508 s). Every command that lets time pass counts by this rule.
long long FramesToCover(double seconds, double frameLength);

// The scripted run, as commands see it. Main thread, between frames.
class Run {
 public:
  virtual ~Run() = default;
  // Seconds one frame of the virtual clock covers (1 / --fps).
  virtual double FrameLength() const = 0;
  // Runs `frames` frames. Returns false when the game asked to quit first.
  virtual bool AdvanceFrames(int frames) = 0;
  // Runs the frames that cover `seconds` of clock time (FramesToCover). False when the game
  // asked to quit.
  bool AdvanceSeconds(double seconds);
  // Runs frames until `done` holds (it is checked before each frame, so a condition that already
  // holds runs none) or until `timeoutSeconds` of clock time have passed. Returns whether `done`
  // held; false also when the game asked to quit first.
  virtual bool AdvanceUntil(const std::function<bool()>& done, double timeoutSeconds) = 0;
  // The objects and components a target addresses ("/Canvas/Play", "#Enemy", "@MainMenu",
  // "@MainMenu.Skipbtn", "screen GameOver" ...). Empty when it addresses nothing; then `found`
  // says what was there instead.
  virtual std::vector<Object*> Resolve(std::string_view target, std::string& found) = 0;
};

// A command's work. Returns nullopt when it went as written.
using Action = std::function<std::optional<Failure>(Run& run)>;
// Reads a command's words; returns its action, or sets `error` to what is wrong with them.
using CommandReader = std::function<Action(const Words& words, std::string& error)>;

// Whether a condition holds now; `found` describes what was found, for the failure message.
struct Check {
  bool holds = false;
  std::string found;
};
using Condition = std::function<Check()>;
// Reads a condition's words (after its first word); returns the condition, or sets `error`.
using ConditionReader = std::function<Condition(const Words& words, std::string& error)>;

// Finds what `WORD NAME` addresses as a target ("screen GameOver"): an object or a component,
// or nullptr when there is none. Accessors may follow the name: "screen GameOver.active".
using TargetFinder = std::function<Object*(const std::string& name)>;

// A part of the state dump (`dump FILE`): returns the JSON text of its section.
using DumpSection = std::function<std::string()>;

// Each Register call adds a word; it returns true, or false (with an error log line) when the
// word is taken. Start-up, main thread.
bool RegisterCommand(std::string word, CommandReader reader);
bool RegisterCondition(std::string word, ConditionReader reader);
bool RegisterTarget(std::string word, TargetFinder finder);
bool RegisterDumpSection(std::string name, DumpSection section);
// Runs `listener` after every `expect` (for conditions such as "a sound played since the last
// expect"). Start-up, main thread.
void AfterEachExpect(std::function<void()> listener);

// Lookups for the interpreter: nullptr when the word is not registered.
const CommandReader* FindCommand(std::string_view word);
const ConditionReader* FindCondition(std::string_view word);
const TargetFinder* FindTarget(std::string_view word);
// Every registered word of a kind, in name order (documentation checks, listings).
std::vector<std::string> CommandWords();
std::vector<std::string> ConditionWords();
std::vector<std::string> TargetWords();
// Every dump section, in name order, and the expect listeners.
std::vector<std::pair<std::string, DumpSection>> DumpSections();
void NotifyExpect();

}  // namespace kl::script
