#pragma once
// One run of the game: the world plus everything process-wide that belongs to a run (log,
// statics, input, random seed, application state, preference store). Tests, the headless and
// the windowed game all start the game through it.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace kl::engine {

class PrefStore;

struct RunOptions {
  uint32_t seed = 1;
  // Where the preference store lives; empty: a fresh in-memory store.
  std::filesystem::path prefsFile;
  bool echoLog = true;
};

class Runtime {
 public:
  explicit Runtime(const RunOptions& options);
  ~Runtime();

  World& world() { return *world_; }
  // Runs one frame of `seconds` of real time.
  void Frame(double seconds) { world_->Frame(seconds); }

 private:
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<World> world_;
};

}  // namespace kl::engine
