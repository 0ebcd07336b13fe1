#include "app/lib/replay/recorder.h"

#include <array>
#include <fstream>
#include <memory>

#include "engine/core/world.h"
#include "engine/input/input_watch.h"
#include "engine/prefs/pref_store.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/statics.h"

namespace kl::replay {

namespace {

// The scenes that play a level.
constexpr std::array<std::string_view, 3> kLevelScenes = {"Game", "Game2", "Game3"};

StateSnapshot StorePrefs() {
  StateSnapshot prefs;
  const std::string prefix = "prefs.";
  for (const auto& [name, value] : TakeSnapshot())
    if (name.starts_with(prefix)) prefs[name.substr(prefix.size())] = value;
  return prefs;
}

class Recorder final : public engine::InputWatcher {
 public:
  Recorder(std::ofstream out, double frameLength)
      : out_(std::move(out)), frameLength_(frameLength) {
    engine::SetInputWatcher(this);
  }
  ~Recorder() override { engine::SetInputWatcher(nullptr); }

  void Key(KeyCode key, bool down) override {
    InputEvent e;
    e.key = key;
    e.down = down;
    frame_.inputs.push_back(e);
  }
  void Axis(const std::string& name, float value) override {
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.axis = name;
    e.value = value;
    frame_.inputs.push_back(e);
  }
  void Pointer(const engine::PointerEvent& event) override {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.pointer = event;
    frame_.inputs.push_back(e);
  }

  void FrameLength(double seconds) {
    frameLength_ = seconds;
    inFrame_ = true;
  }

  // Made during a frame, it belongs to this frame's update; between frames, to the next frame.
  void Direct(const app::DirectInput& input) {
    InputEvent e;
    e.kind = InputEvent::Kind::Direct;
    e.direct = input;
    e.during = inFrame_;
    frame_.inputs.push_back(e);
  }

  // A held frame is none of the game's: nothing of it is written.
  void FrameHeld() { inFrame_ = false; }

  // After the frame's destroyed objects were removed and before a scene load.
  void FrameDone() {
    const TimeState& t = World::Current().time();
    frame_.number = t.frame - firstFrame_;
    frame_.length = frameLength_;
    // Once a second of game time, and in every frame whose time scale changed: a slow motion
    // lasts less than a second of game time and could otherwise fall between two checkpoints.
    const bool due = t.gameTime + 1e-9 >= nextCheck_;
    if (due || t.timeScale != lastTimeScale_) Checkpoint(frame_);
    lastTimeScale_ = t.timeScale;
    while (nextCheck_ <= t.gameTime + 1e-9)
      nextCheck_ += 1;
    WriteFrame(out_, frame_, lastLength_);
    frame_ = Frame{};
    inFrame_ = false;
  }

  void Finish() {
    Frame end;
    end.number = World::Current().time().frame - firstFrame_;
    Checkpoint(end);
    WriteEnd(out_, end);
    out_.flush();
    if (!out_) Log::Error("the replay file could not be written to its end");
  }

  void Begin(const Start& start) {
    firstFrame_ = start.frame;
    nextCheck_ = start.gameTime + 1;
    lastTimeScale_ = World::Current().time().timeScale;
    WriteStart(out_, start);
    out_.flush();
  }

 private:
  void Checkpoint(Frame& frame) {
    StateSnapshot now = TakeSnapshot();
    frame.checkpoint = true;
    frame.hash = HashOf(now);
    Changes(last_, now, frame.changed, frame.gone);
    last_ = std::move(now);
    out_.flush();
  }

  std::ofstream out_;
  double frameLength_;
  double lastLength_ = 0;
  bool inFrame_ = false;  // between NoteFrameLength and the end of that frame
  float lastTimeScale_ = 1;
  int firstFrame_ = 0;
  double nextCheck_ = 1;
  Frame frame_;
  StateSnapshot last_;
};

Static<std::unique_ptr<Recorder>> g_recorder;
Static<std::string> g_nextLevelPath;
Static<double> g_frameLength{1.0 / 60};

// Starts a recording armed by RecordNextLevel when a level scene is about to load.
void StartArmedRecording(World& world) {
  const int index = world.PendingLoad();
  if (index < 0 || static_cast<size_t>(index) >= world.BuildList().size()) return;
  const std::string& scene = world.BuildList()[static_cast<size_t>(index)];
  bool level = false;
  for (std::string_view name : kLevelScenes)
    level = level || name == scene;
  if (!level) return;
  Start start;
  start.scene = scene;
  start.seed = static_cast<uint32_t>(Random::Range(1, 1 << 30));
  Random::Seed(start.seed);
  const TimeState& t = world.time();
  start.frame = t.frame;
  start.gameTime = t.gameTime;
  start.fixedTime = t.fixedTime;
  start.realTime = t.realTime;
  start.timeScale = t.timeScale;
  std::string path = std::move(*g_nextLevelPath);
  g_nextLevelPath->clear();
  std::string error;
  if (StartRecording(path, start, error))
    Log::Info("recording the level " + scene + " into " + path);
  else
    Log::Error("the level cannot be recorded: " + error);
}

// Calls the recorder at the end of every frame of the world it was added to.
class RecordingSystem final : public System {
 public:
  void EndOfFrame() override {
    World& world = World::Current();
    if (*g_recorder) (*g_recorder)->FrameDone();
    if (!g_nextLevelPath->empty() && !*g_recorder) StartArmedRecording(world);
  }
  void HeldFrame(double) override {
    if (*g_recorder) (*g_recorder)->FrameHeld();
  }
};

void WatchWorld() {
  World& world = World::Current();
  if (!world.GetSystem<RecordingSystem>()) world.AddSystem(std::make_unique<RecordingSystem>());
}

}  // namespace

bool StartRecording(const std::string& path, Start start, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  start.build = KL_VERSION;
  start.prefs = StorePrefs();
  *g_recorder = std::make_unique<Recorder>(std::move(out), *g_frameLength);
  (*g_recorder)->Begin(start);
  WatchWorld();
  return true;
}

void FinishRecording() {
  if (!*g_recorder) return;
  (*g_recorder)->Finish();
  g_recorder->reset();
}

bool Recording() {
  return *g_recorder != nullptr;
}

void NoteFrameLength(double seconds) {
  *g_frameLength = seconds;
  if (*g_recorder) (*g_recorder)->FrameLength(seconds);
}

void NoteDirectInput(const app::DirectInput& input) {
  if (*g_recorder) (*g_recorder)->Direct(input);
}

bool RecordNextLevel(const std::string& path) {
  if (*g_recorder) return false;
  *g_nextLevelPath = path;
  if (!path.empty()) WatchWorld();
  return true;
}

}  // namespace kl::replay
