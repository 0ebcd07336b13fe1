/*
 * Replays the save against a temporary in-memory preference store and hands its entries to the
 * run's own store once every frame has played.
 */
#include "app/lib/replay/resume.h"

#include "app/lib/replay/level_save.h"
#include "app/lib/replay/playback.h"
#include "engine/prefs/pref_store.h"

namespace kl::replay {

bool ResumeLevel(engine::Runtime& runtime, const Replay& save, std::string& error) {
  engine::PrefStore& store = engine::CurrentPrefStore();
  std::unique_ptr<engine::PrefStore> played = engine::PrefStore::Open(":memory:");
  engine::SetCurrentPrefStore(played.get());
  Playback playback(runtime, save);
  const bool began = playback.Begin(error);
  const bool same = began && playback.PlayFrames();
  // Put back before the first return: `played` is destroyed when this function ends, so it must
  // not stay the current store.
  engine::SetCurrentPrefStore(&store);
  if (!began) return false;
  if (!same) {
    error = "the saved level does not play again as it was saved: " + playback.Divergence();
    return false;
  }
  store.ReplaceAll(played->Entries());
  ContinueLevelSave(save, playback.State());
  return true;
}

}  // namespace kl::replay
