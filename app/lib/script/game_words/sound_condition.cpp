// Scenario words for sound: the condition `sound NAME` (a sound whose clip or source object is
// called NAME started since the last `expect`) and the state dump's "sounds" section (every
// sound the recorder kept).
#include <nlohmann/json.hpp>

#include "app/lib/script/mark.h"
#include "app/lib/script/registry.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/json_reader.h"
#include "platform/statics.h"

namespace kl::script {
namespace {

// Limits how many sounds a failure message names, so a noisy stretch stays readable.
constexpr size_t kListedAtMost = 8;

// How many sounds the recorder held at the last expect.
Static<size_t> g_seenAtExpect;

// Null when there is no audio system. The pointer leads into the current system, so callers fetch
// it anew for each use.
const engine::AudioRecorder* Recorder() {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  return audio ? &audio->Recorder() : nullptr;
}

// sound NAME [since mark]
Condition ReadSound(const Words& words, std::string& error) {
  const bool sinceMark = words.size() == 3 && words[1] == "since" && words[2] == "mark";
  if (words.size() != 1 && !sinceMark) {
    error = "expected sound NAME";
    return {};
  }
  std::string name = words[0];
  return [name, sinceMark]() -> Check {
    const engine::AudioRecorder* recorder = Recorder();
    if (!recorder) return {false, "no sound system"};
    // Both starting points are counts and so serve as the index of the first later sound: 12 at
    // the last expect and 15 now means sounds 12 to 14 are searched. The minimum keeps the start
    // within a recorder that holds fewer sounds than when the count was taken.
    size_t since = std::min(sinceMark ? CurrentMark().sounds : *g_seenAtExpect, recorder->Count());
    if (!recorder->Named(name, since).empty()) return {true, ""};
    // Nothing new at all gets its own message, which also keeps the list below from being empty
    // merely for lack of sounds.
    if (since == recorder->Count())
      return {false, sinceMark ? "no sound since the mark" : "no sound since the last expect"};
    std::string played;
    for (size_t i = since; i < recorder->Count() && i < since + kListedAtMost; ++i) {
      // Find can give null for an index, and such a sound is left out of the list.
      if (const engine::PlayedSound* s = recorder->Find(i))
        played += (played.empty() ? "" : ", ") + s->clip + " from " + s->source;
    }
    // With 11 new sounds, the loop covers the first 8 and this marks that more followed.
    if (recorder->Count() - since > kListedAtMost) played += ", ...";
    return {false, "only " + played};
  };
}

// Without an audio system the section is still written, as an empty array. A negative endTime is
// written as null.
std::string DumpSounds() {
  nlohmann::json sounds = nlohmann::json::array();
  if (const engine::AudioRecorder* recorder = Recorder()) {
    for (const engine::PlayedSound& s : recorder->Kept()) {
      sounds.push_back({{"clip", s.clip},
                        {"source", s.source},
                        {"group", s.group},
                        {"oneShot", s.oneShot},
                        {"loop", s.loop},
                        {"frame", s.frame},
                        {"gameTime", s.gameTime},
                        {"realTime", s.realTime},
                        {"volume", s.volume},
                        {"heardVolume", s.heardVolume},
                        {"pan", s.pan},
                        {"position", {s.position.x, s.position.y, s.position.z}},
                        {"endTime", s.endTime < 0 ? nlohmann::json() : nlohmann::json(s.endTime)}});
    }
  }
  return engine::JsonText(sounds);
}

[[maybe_unused]] const bool kSoundWords = [] {
  AfterEachExpect([] {
    // This moves the starting point of a plain `sound NAME` forward after every expect, so one
    // sound cannot satisfy two expects in a row. With no audio system it returns to 0, and
    // whatever a later system records counts as new.
    const engine::AudioRecorder* recorder = Recorder();
    *g_seenAtExpect = recorder ? recorder->Count() : 0;
  });
  return RegisterCondition("sound", ReadSound) && RegisterDumpSection("sounds", DumpSounds);
}();

}  // namespace
}  // namespace kl::script
