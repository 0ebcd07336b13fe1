#pragma once
// The save of the level in progress. While a level plays, its recording (docs/replay-format.md:
// the seed, the build, the store it started from, every input so far and a state checkpoint a
// second) is kept in the data directory and written whole and atomically at each checkpoint
// (once a second of game time) and at the end of a frame in which the application lost the
// focus, on a thread of its own. Leaving the game mid-level in any way (the focus lost for good,
// the window closed, the process killed) so loses at most the last second of play; the next launch
// can play the save again to its last frame (app/lib/replay/resume.h). A level scene's load starts
// a new save, the load of any other scene removes it. Main thread.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/lib/replay/replay_file.h"

namespace kl::replay {

// The file's first line: "knucklelane-save 1", then "build VERSION", then "sum HASH" (FNV-1a of
// the rest, 16 hexadecimal digits), then the level's recording.
constexpr const char* kSaveMagic = "knucklelane-save";
constexpr int kSaveFormatVersion = 1;
// Its name in the data directory.
constexpr const char* kLevelSaveName = "level-in-progress.klsave";

// From now on the levels the current world plays are saved into `file` (empty: not at all).
void KeepLevelSaves(const std::filesystem::path& file);
// The file KeepLevelSaves named (empty when levels are not saved).
const std::filesystem::path& LevelSaveFile();
// Starts saving the level the current world plays from its next frame (a run whose first scene
// is a level), replacing the save there was.
void StartLevelSave(Start start);
// Goes on saving a level that was played again up to the last frame of its save; `state` is
// the state at the save's last checkpoint.
void ContinueLevelSave(const Replay& save, StateSnapshot state);
// Whether a level is being saved.
bool SavingLevel();
// The recordings call this at the end of every frame (app/lib/replay/recorder.h).
void LevelSaveEndOfFrame();

// Writes the save as it stands (the recording up to the last frame done); the frames call it
// after each checkpoint. The file is written on a thread of its own: the frame pays for a copy
// of the text only.
void WriteLevelSave();
// Waits until what was asked of the save file is done (and reports a failure as an error log
// line). KeepLevelSaves waits too.
void WaitForLevelSave();
// Reads a save whole. A file of another build or save format, one whose checksum does not match
// its text (a damaged file) and one that does not read as a recording of a level are refused
// with the reason in `error`, before anything is played.
std::optional<Replay> ReadLevelSave(const std::filesystem::path& file, std::string& error);

}  // namespace kl::replay
