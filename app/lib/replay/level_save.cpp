/*
 * Keeps the save file in step with the level being played, with all state in one LevelSave. Begin
 * makes a recording and saves it at once; LevelSaveEndOfFrame then extends it, writes or removes
 * the file, and starts or drops a recording when a scene load is pending. The disk work is queued
 * on a BackgroundWriter, so its errors surface at a later call of NoteFailure. ReadLevelSave is
 * the way back and checks the lines that Header puts in front. KeepLevelSaves has to name a file
 * before anything is saved.
 */
#include "app/lib/replay/level_save.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "app/lib/replay/background_writer.h"
#include "app/lib/replay/recorder.h"
#include "app/lib/screen_shown.h"
#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace kl::replay {

namespace {

// Runs on the writer's thread, so it uses nothing but its argument and constants. ReadLevelSave
// compares these three lines exactly, so both have to change together.
std::string Header(std::string_view recording) {
  return std::string(kSaveMagic) + ' ' + std::to_string(kSaveFormatVersion) + "\nbuild " +
         KL_VERSION + "\nsum " + HashText(Fnv1a(recording)) + '\n';
}

// text points into the stream that recording owns, so it is valid only while that recording lives.
struct LevelSave {
  std::filesystem::path file;
  std::unique_ptr<RunRecording> recording;
  std::ostringstream* text = nullptr;  // the recording's stream
  bool decided = false;                // the level's result is on screen: no save is kept
  // Declared last, so it finishes writing before the rest goes.
  std::unique_ptr<BackgroundWriter> writer;

  void NoteFailure() {
    const std::string why = writer ? writer->TakeFailure() : std::string();
    if (!why.empty()) Log::Error("the level in progress cannot be saved: " + why);
  }
};
Static<LevelSave> g_save;

template <class... Args>
void Begin(Args&&... args) {
  auto stream = std::make_unique<std::ostringstream>();
  g_save->text = stream.get();
  g_save->decided = false;
  // Destroys the old recording before the new one is built; the assignment alone would have both
  // alive for a moment.
  g_save->recording.reset();
  g_save->recording =
      std::make_unique<RunRecording>(std::move(stream), std::forward<Args>(args)...);
  WatchWorld();
  WriteLevelSave();
}

void RemoveFile() {
  g_save->writer->Remove();
}

void Drop() {
  // Without a recording the file is left alone, so a save from an earlier launch survives the
  // loading of a menu scene.
  if (!g_save->recording) return;
  g_save->recording.reset();
  g_save->text = nullptr;
  RemoveFile();
}

// The level is won or lost once its result screen shows: there is nothing left to resume. A
// game-over screen that lets the hero play on hides again, and the save is kept again.
bool Decided() {
  return app::ScreenShown("LevelComplete") || app::ScreenShown("GameOver");
}

}  // namespace

void KeepLevelSaves(const std::filesystem::path& file) {
  g_save->recording.reset();
  g_save->text = nullptr;
  // Destroying the writer joins its thread, so a request for the old file is finished before a new
  // file is named.
  g_save->writer.reset();
  g_save->NoteFailure();
  g_save->file = file;
  if (file.empty()) return;
  g_save->writer = std::make_unique<BackgroundWriter>(file, Header);
  WatchWorld();
}

void WaitForLevelSave() {
  if (!g_save->writer) return;
  g_save->writer->Wait();
  g_save->NoteFailure();
}

const std::filesystem::path& LevelSaveFile() {
  return g_save->file;
}

void StartLevelSave(Start start) {
  if (g_save->file.empty()) return;
  Begin(std::move(start));
}

void ContinueLevelSave(const Replay& save, StateSnapshot state) {
  if (g_save->file.empty()) return;
  Begin(save, std::move(state));
}

bool SavingLevel() {
  return g_save->recording != nullptr;
}

void LevelSaveEndOfFrame() {
  LevelSave& save = *g_save;
  if (save.file.empty()) return;
  if (save.recording) {
    const bool decided = Decided();
    // Saved again at once when the result screen hides.
    const bool again = save.decided && !decided;
    // The recording takes in every frame, even while a result screen shows, so it has no gap if
    // play goes on. A lost focus or a result screen that has just hidden asks for a checkpoint in
    // this very frame.
    const bool checkpoint = save.recording->FrameDone(save.recording->FocusLost() || again);
    // Acts on the change only: the file is removed once when the result appears, not in every
    // frame it stays up.
    if (decided && !save.decided) RemoveFile();
    if (!decided && checkpoint) WriteLevelSave();
    save.decided = decided;
  }
  // A negative value means no load is pending. This comes after FrameDone, so the old recording
  // has its last frame before it is replaced or dropped.
  if (World::Current().PendingLoad() < 0) return;
  if (std::optional<Start> start = LevelStartingNow())
    Begin(std::move(*start));
  else
    Drop();
}

void WriteLevelSave() {
  LevelSave& save = *g_save;
  if (!save.recording) return;
  // Reports how earlier writes went, since the one below is only queued.
  save.NoteFailure();
  save.writer->Write(std::string(save.text->view()));
}

// The checks go from the outside in: format, build, checksum, recording, scene. Each needs the
// ones before it, as the build line has a known place only in a known format.
std::optional<Replay> ReadLevelSave(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string magic, build, sum;
  std::getline(in, magic);
  // A file that is too short leaves these strings empty, and the comparisons below then refuse it.
  std::getline(in, build);
  std::getline(in, sum);
  const std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto refuse = [&](const std::string& why) {
    error = file.string() + ": " + why;
    return std::nullopt;
  };
  const std::string format = std::string(kSaveMagic) + ' ';
  // The prefix is tested apart from the number, so "knucklelane-save 2" is refused as format 2 and
  // not as a foreign file.
  if (!magic.starts_with(format)) return refuse("not a saved level of this game");
  if (magic != format + std::to_string(kSaveFormatVersion))
    return refuse("saved in format " + magic.substr(format.size()) + ", this build reads format " +
                  std::to_string(kSaveFormatVersion));
  if (build != std::string("build ") + KL_VERSION)
    return refuse("saved by another build (" + build + "), this is build " + KL_VERSION +
                  "; a level cannot be resumed across builds");
  if (sum != "sum " + HashText(Fnv1a(rest)))
    return refuse("damaged (its checksum does not match its contents)");
  std::istringstream recording(rest);
  std::optional<Replay> save = ReadReplay(recording, error);
  if (!save) return refuse("damaged (" + error + ")");
  if (!IsLevelScene(save->start.scene))
    return refuse("damaged (it starts in the scene '" + save->start.scene + "', not a level)");
  return save;
}

}  // namespace kl::replay
