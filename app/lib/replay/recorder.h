#pragma once
// Recording a run: from its start (--record FILE) or from the next level the game loads (the
// switch a settings menu calls). The recorder writes the replay file as the run goes: the
// start, every input that reaches the game with its frame, the frame lengths, and a state
// checkpoint every second of game time; the end when the run finishes. A run killed midway
// leaves a file that replays up to its last frame line. Main thread.
#include <string>

#include "app/lib/replay/replay_file.h"

namespace kl::replay {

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
