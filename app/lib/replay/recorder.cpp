/*
 * Collects what reaches the game during a frame and writes it as one frame of a replay when the
 * frame ends. Inputs arrive through one shared watcher, or straight from NoteDirectInput, and are
 * handed to each registered recording, which gathers them until FrameDone numbers the frame, adds
 * a checkpoint if needed, writes it and starts an empty one. A frame loop must therefore announce
 * the length before the frame and let the world's end-of-frame step run after it. Recordings
 * started in the same frame share one start and one seed through LevelStartingNow.
 */
#include "app/lib/replay/recorder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "app/lib/replay/level_save.h"
#include "core/GlobalPlayerData.h"
#include "engine/core/world.h"
#include "engine/input/input_watch.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/statics.h"

namespace kl::replay {

namespace {

constexpr std::array<std::string_view, 3> kLevelScenes = {"Game", "Game2", "Game3"};

// Keeps the snapshot entries under "prefs." and drops those six characters, so "prefs.volume" is
// stored as "volume".
StateSnapshot StorePrefs() {
  StateSnapshot prefs;
  const std::string prefix = "prefs.";
  for (const auto& [name, value] : TakeSnapshot())
    if (name.starts_with(prefix)) prefs[name.substr(prefix.size())] = value;
  return prefs;
}

// The recordings running now, in the order they started.
Static<std::vector<RunRecording*>> g_recordings;
// The length announced last, kept here so that a recording created between two announcements still
// has one for its first frame.
Static<double> g_frameLength{1.0 / 60};

// The run's one input watcher, handing every input to each recording.
class Watcher final : public engine::InputWatcher {
 public:
  void Key(KeyCode key, bool down) override {
    InputEvent e;
    e.key = key;
    e.down = down;
    ToAll(e);
  }
  void Axis(const std::string& name, float value) override {
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.axis = name;
    e.value = value;
    ToAll(e);
  }
  void Pointer(const engine::PointerEvent& event) override {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.pointer = event;
    ToAll(e);
  }
  // The down field carries the focus state here; Note() and the o line of the file read it that
  // way.
  void Focus(bool focused) override {
    InputEvent e;
    e.kind = InputEvent::Kind::Focus;
    e.down = focused;
    ToAll(e);
  }
  // Static because NoteDirectInput calls it without going through the watcher. With no recording
  // registered the input is simply dropped.
  static void ToAll(const InputEvent& e) {
    for (RunRecording* r : *g_recordings)
      r->Note(e);
  }
};
Static<Watcher> g_watcher;

}  // namespace

// The state in last_ starts empty, so the first checkpoint is measured against nothing.
// Checkpoints fall on whole seconds after the start: a start at game time 12.4 makes the first one
// due at 13.4.
RunRecording::RunRecording(std::unique_ptr<std::ostream> out, Start start)
    : out_(std::move(out)), frameLength_(*g_frameLength) {
  start.build = KL_VERSION;
  start.prefs = StorePrefs();
  if (const std::shared_ptr<Prefab>& hero = *GlobalPlayerData::Player1Prefab)
    start.hero = hero->Name();
  firstFrame_ = start.frame;
  nextCheck_ = start.gameTime + 1;
  lastTimeScale_ = World::Current().time().timeScale;
  WriteStart(*out_, start);
  out_->flush();
  // The list holds the bare address, so the object must stay where it is until its destructor
  // takes it out again.
  g_recordings->push_back(this);
  engine::SetInputWatcher(&*g_watcher);
}

// Takes the given state as the last checkpoint, so the next one lists only what changed since
// then.
RunRecording::RunRecording(std::unique_ptr<std::ostream> out, const Replay& replay,
                           StateSnapshot state)
    : out_(std::move(out)), frameLength_(*g_frameLength), last_(std::move(state)) {
  const Start& start = replay.start;
  firstFrame_ = start.frame;
  const TimeState& t = World::Current().time();
  nextCheck_ = start.gameTime + 1;
  // Skips the checkpoints that the earlier run already passed while keeping its rhythm: with a
  // start at 12.4 and the clock now at 15.0, the next is due at 15.4.
  while (nextCheck_ <= t.gameTime + 1e-9)
    nextCheck_ += 1;
  lastTimeScale_ = t.timeScale;
  WriteStart(*out_, start);
  // Passing lastLength_ through these calls leaves it at the length the file last states, so new
  // frames go on omitting an unchanged length.
  for (const Frame& frame : replay.frames)
    WriteFrame(*out_, frame, lastLength_);
  out_->flush();
  g_recordings->push_back(this);
  engine::SetInputWatcher(&*g_watcher);
}

RunRecording::~RunRecording() {
  std::erase(*g_recordings, this);
  // The watcher is shared, so it is taken away only when the last recording leaves.
  if (g_recordings->empty()) engine::SetInputWatcher(nullptr);
}

void RunRecording::Note(InputEvent event) {
  // A direct input made during a frame belongs to this frame's update; between frames, to the
  // next frame.
  event.during = event.kind == InputEvent::Kind::Direct && inFrame_;
  // Regaining the focus later in the same frame does not clear this; only the end of the frame
  // does.
  if (event.kind == InputEvent::Kind::Focus && !event.down) focusLost_ = true;
  frame_.inputs.push_back(std::move(event));
}

void RunRecording::FrameLength(double seconds) {
  frameLength_ = seconds;
  inFrame_ = true;
}

// Closes the frame in progress. Read FocusLost() before calling this, since the flag is reset
// here.
bool RunRecording::FrameDone(bool checkpoint) {
  const TimeState& t = World::Current().time();
  // Numbers count from the recording's start: if it started in world frame 300, frame 301 is
  // written as 1.
  frame_.number = t.frame - firstFrame_;
  frame_.length = frameLength_;
  // Once a second of game time, and in every frame whose time scale changed: a slow motion
  // lasts less than a second of game time and could otherwise fall between two checkpoints.
  const bool due = t.gameTime + 1e-9 >= nextCheck_;
  // The small tolerance in the due test keeps a sum of frame lengths that lands just under the
  // second from delaying the checkpoint by a frame.
  const bool took = due || checkpoint || t.timeScale != lastTimeScale_;
  if (took) Checkpoint(frame_);
  lastTimeScale_ = t.timeScale;
  // One long frame takes one checkpoint even if it passes several due times: with 13.4 due and the
  // clock at 15.6, the next becomes 16.4. A checkpoint asked for early leaves the rhythm as it
  // was.
  while (nextCheck_ <= t.gameTime + 1e-9)
    nextCheck_ += 1;
  WriteFrame(*out_, frame_, lastLength_);
  frame_ = Frame{};
  inFrame_ = false;
  focusLost_ = false;
  return took;
}

// The end usually carries the same number as the last frame written, which the reader accepts for
// an end line.
void RunRecording::Finish() {
  Frame end;
  end.number = World::Current().time().frame - firstFrame_;
  Checkpoint(end);
  WriteEnd(*out_, end);
  out_->flush();
  // A stream stays in its failed state after a failed write, so this single test also covers
  // earlier ones.
  if (!*out_) Log::Error("the replay file could not be written to its end");
}

// Fills in the hash and the differences from the previous checkpoint without writing them; the
// caller must write the frame afterwards. The flush pushes out the lines already in the stream.
void RunRecording::Checkpoint(Frame& frame) {
  StateSnapshot now = TakeSnapshot();
  frame.checkpoint = true;
  frame.hash = HashOf(now);
  Changes(last_, now, frame.changed, frame.gone);
  last_ = std::move(now);
  out_->flush();
}

bool IsLevelScene(const std::string& scene) {
  return std::find(kLevelScenes.begin(), kLevelScenes.end(), scene) != kLevelScenes.end();
}

namespace {

// The one recording that StartRecording creates and RecordingSystem closes frames for. Others in
// g_recordings have their own owners.
Static<std::unique_ptr<RunRecording>> g_recorder;
// Empty means that the switch is off.
Static<std::string> g_nextLevelPath;
// The start LevelStartingNow() gave in this frame, so recordings starting together share it.
Static<int> g_startFrame{-1};
Static<std::optional<Start>> g_start;

// Starts a recording armed by RecordNextLevel when a level scene is about to load.
void StartArmedRecording() {
  std::optional<Start> start = LevelStartingNow();
  if (!start) return;
  // The switch is cleared before the attempt, so a path that cannot be opened is reported once and
  // not tried again at the next level.
  std::string path = std::move(*g_nextLevelPath);
  g_nextLevelPath->clear();
  std::string error;
  if (StartRecording(path, *start, error))
    Log::Info("recording the level " + start->scene + " into " + path);
  else
    Log::Error("the level cannot be recorded: " + error);
}

// Calls the recordings at the end of every frame of the world it was added to.
class RecordingSystem final : public System {
 public:
  // The order matters: the running recording closes this frame first, and an armed one starts
  // after that, so its first frame is the next one.
  void EndOfFrame() override {
    if (*g_recorder) (*g_recorder)->FrameDone();
    LevelSaveEndOfFrame();
    if (!g_nextLevelPath->empty() && !*g_recorder) StartArmedRecording();
  }
  void HeldFrame(double) override {
    for (RunRecording* r : *g_recordings)
      r->FrameHeld();
  }
};

}  // namespace

// Can be called repeatedly, as the system is added only once to a world. It serves the world that
// is current at the call.
void WatchWorld() {
  World& world = World::Current();
  if (!world.GetSystem<RecordingSystem>()) world.AddSystem(std::make_unique<RecordingSystem>());
}

std::optional<Start> LevelStartingNow() {
  World& world = World::Current();
  const TimeState& t = world.time();
  // A second caller in the same frame gets the stored start; drawing again would reseed the
  // generator and make the first caller's seed wrong.
  if (*g_startFrame == t.frame) return *g_start;
  const int index = world.PendingLoad();
  if (index < 0 || static_cast<size_t>(index) >= world.BuildList().size()) return std::nullopt;
  const std::string& scene = world.BuildList()[static_cast<size_t>(index)];
  if (!IsLevelScene(scene)) return std::nullopt;
  Start start;
  start.scene = scene;
  // The seed is drawn from the running generator, which then restarts from it, so the level's
  // draws follow from the recorded number alone.
  start.seed = static_cast<uint32_t>(Random::Range(1, 1 << 30));
  Random::Seed(start.seed);
  start.frame = t.frame;
  start.gameTime = t.gameTime;
  start.fixedTime = t.fixedTime;
  start.realTime = t.realTime;
  start.timeScale = t.timeScale;
  *g_startFrame = t.frame;
  *g_start = start;
  return start;
}

// Opening the file empties whatever it held before. On failure the current recording and the world
// are left untouched.
bool StartRecording(const std::string& path, Start start, std::string& error) {
  auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*out) {
    error = path + ": cannot be written";
    return false;
  }
  *g_recorder = std::make_unique<RunRecording>(std::move(out), std::move(start));
  WatchWorld();
  return true;
}

// Finish() has to come before the reset, because the destructor only unregisters the recording and
// writes no end.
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
  for (RunRecording* r : *g_recordings)
    r->FrameLength(seconds);
}

void NoteDirectInput(const app::DirectInput& input) {
  InputEvent e;
  e.kind = InputEvent::Kind::Direct;
  e.direct = input;
  Watcher::ToAll(e);
}

// The path is not opened until the level loads, so true means armed and not that the file can be
// written. A later call replaces the earlier path.
bool RecordNextLevel(const std::string& path) {
  if (*g_recorder) return false;
  *g_nextLevelPath = path;
  if (!path.empty()) WatchWorld();
  return true;
}

}  // namespace kl::replay
