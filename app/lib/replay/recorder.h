#pragma once
// Recording a run: from its start (--record FILE), from the next level the game loads (the
// switch a settings menu calls), and the running save of the level in progress
// (app/lib/replay/level_save.h). A recording writes the replay as the run goes: the start,
// every input that reaches the game with its frame, the frame lengths, and a state checkpoint
// every second of game time; the end when the run finishes. A run killed midway leaves a file
// that replays up to its last frame line. Main thread.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/lib/replay/replay_file.h"

namespace kl::replay {

// One replay being written into its stream. While it lives it hears every input of the run
// (several recordings may run at once); the owner calls FrameDone at the end of each frame.
class RunRecording {
 public:
  // Writes the start at once; `start.build`, `start.prefs` and `start.hero` are filled in here
  // from this build, the store and the chosen hero.
  RunRecording(std::unique_ptr<std::ostream> out, Start start);
  // Takes up a recording made by an earlier run whose frames were played again up to the last:
  // writes the start and the frames as they were, and goes on from there. `state` is the state
  // at the last checkpoint.
  RunRecording(std::unique_ptr<std::ostream> out, const Replay& replay, StateSnapshot state);
  ~RunRecording();
  RunRecording(const RunRecording&) = delete;
  RunRecording& operator=(const RunRecording&) = delete;

  // After the frame's destroyed objects were removed and before a scene load: writes the
  // frame, with a checkpoint when one is due or `checkpoint` asks for one. Returns whether it
  // took one.
  bool FrameDone(bool checkpoint = false);
  // Writes the end (the last frame and the state the run ended in).
  void Finish();
  // Whether the application lost the focus during the frame being recorded.
  bool FocusLost() const { return focusLost_; }
  std::ostream& Out() { return *out_; }

  // The recorder's input hooks (called through the run's one input watcher).
  void Note(InputEvent event);
  void FrameLength(double seconds);
  // A held frame is none of the game's: nothing of it is written.
  void FrameHeld() { inFrame_ = false; }

 private:
  void Checkpoint(Frame& frame);

  std::unique_ptr<std::ostream> out_;
  double frameLength_;
  double lastLength_ = 0;
  bool inFrame_ = false;  // between NoteFrameLength and the end of that frame
  bool focusLost_ = false;
  float lastTimeScale_ = 1;
  int firstFrame_ = 0;
  double nextCheck_ = 1;
  Frame frame_;
  StateSnapshot last_;
};

// The scenes that play a level.
bool IsLevelScene(const std::string& scene);

// At the end of a frame that asks for a level scene: the start of a recording of that level
// (seeding the random numbers afresh, once for all recordings that start there, so a replay can
// start from the same draw), with the clock and the store as they are. Empty otherwise.
std::optional<Start> LevelStartingNow();

// Makes the current world call the recordings at the end of each frame.
void WatchWorld();

// Starts recording the run of the current world into `path` from its next frame. `start`
// names what the run started from (the store and the clock are read here). False, with the
// reason in `error`, when the file cannot be written.
bool StartRecording(const std::string& path, Start start, std::string& error);
// Writes the end of the recording, if one is running, and stops it.
void FinishRecording();
bool Recording();

// Frame loops tell the recorder how long each frame is, before running it.
void NoteFrameLength(double seconds);
// An input that bypasses the frame's input step (app/lib/direct_input.h).
void NoteDirectInput(const app::DirectInput& input);

// The settings' "record my next level" switch: when the next level scene loads, recording
// starts into `path` (seeding the random numbers afresh, so the replay can start from the same
// draw); an empty path turns the switch off. Returns false when the switch cannot be armed
// (a recording is running already).
bool RecordNextLevel(const std::string& path);

}  // namespace kl::replay
