#pragma once
// A replay file (docs/replay-format.md): what a run started from, every input that reached the
// game with its frame, the frame lengths, and the state checkpoints. Reading refuses a file of
// another format version, another build or another state version whole, with the reason.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/direct_input.h"
#include "app/lib/replay/state_snapshot.h"
#include "engine/input/pointer_input.h"
#include "platform/input.h"

namespace kl::replay {

constexpr int kFormatVersion = 1;
constexpr const char* kMagic = "knucklelane-replay";

// What the run started from.
struct Start {
  std::string build;  // KL_VERSION of the recording build
  uint32_t seed = 1;
  std::string scene;  // the first scene as the command line named it; empty: build index 0
  bool offline = false;
  std::optional<int> enemies;
  std::string hero;     // the hero prefab the level spawns, when one was chosen
  StateSnapshot prefs;  // key -> the value as a "prefs.KEY" state entry writes it
  // The clock when the first frame began (zero for a run recorded from its start).
  double gameTime = 0;
  double fixedTime = 0;  // game time covered by fixed steps
  double realTime = 0;
  int frame = 0;
  float timeScale = 1;
};

struct InputEvent {
  enum class Kind { Key, Axis, Pointer, Direct, Focus } kind = Kind::Key;
  KeyCode key = KeyCode::None;
  bool down = false;  // Key: pressed; Focus: gained
  std::string axis;
  float value = 0;
  engine::PointerEvent pointer;
  app::DirectInput direct;
  // A direct input made during the frame's update pass (a component's), not before the frame.
  bool during = false;
};

struct Frame {
  int number = 0;
  double length = 0;  // seconds of real time the frame covered
  std::vector<InputEvent> inputs;
  // A checkpoint: the state at the end of this frame, as changes since the last checkpoint.
  bool checkpoint = false;
  uint64_t hash = 0;
  StateSnapshot changed;
  std::vector<std::string> gone;
};

struct Replay {
  Start start;
  std::vector<Frame> frames;  // every frame of the run, in order, from frame 1
  // The state the run ended in (a checkpoint after the last frame), when the file has its end.
  std::optional<Frame> end;
};

// Writes the header and the first line of the body.
void WriteStart(std::ostream& out, const Start& start);
// Writes one frame's lines; `lastLength` is the frame length written last (0 at first) and is
// updated.
void WriteFrame(std::ostream& out, const Frame& frame, double& lastLength);

// Writes the end: the number of the last frame and the state the run ended in.
void WriteEnd(std::ostream& out, const Frame& end);

// Reads a whole replay; on failure returns nullopt and says why in `error`.
std::optional<Replay> ReadReplay(const std::string& path, std::string& error);
std::optional<Replay> ReadReplay(std::istream& in, std::string& error);

}  // namespace kl::replay
