#pragma once
// Playing a recording back in a fresh run: the world set up as the recorded run started (the
// clock, the first scene, the store, the hero), then every frame with its recorded length and
// inputs, the state compared with the recorded one at each checkpoint. The replay check and the
// resumption of a saved level both play this way. Main thread.
#include <cstdint>
#include <string>

#include "app/lib/replay/replay_file.h"
#include "engine/core/runtime.h"

namespace kl::replay {

class Checker;

class Playback {
 public:
  // `replay` must outlive the playback.
  Playback(engine::Runtime& runtime, const Replay& replay);
  ~Playback();
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Sets the world up as the recording started (the store must be empty, the world fresh);
  // false, saying why in `error`, when it cannot.
  bool Begin(std::string& error);
  // Plays every recorded frame; false at the end of the first one whose checkpoint differs.
  bool PlayFrames();
  // Compares the state with the recorded end, when the recording has one.
  bool CheckEnd();

  // What differs at the first checkpoint that did ("" while all matched).
  const std::string& Divergence() const;
  int Checked() const;
  // The recorded state at the last checkpoint compared, and its hash.
  const StateSnapshot& State() const;
  uint64_t Hash() const;

 private:
  engine::Runtime& runtime_;
  const Replay& replay_;
  Checker* checker_ = nullptr;  // owned by the world
};

}  // namespace kl::replay
