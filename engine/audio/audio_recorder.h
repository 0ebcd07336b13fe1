#pragma once
// The record of every sound a world played, in the order they started, for tests, scenario
// scripts and state dumps. Main thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace kl::engine {

struct PlayedSound {
  std::string clip;    // the clip's name
  std::string source;  // the name of the source's object
  std::string group;   // its output group; "" none
  bool oneShot = false;
  bool loop = false;
  int frame = 0;          // the frame it started in
  double gameTime = 0;    // game time it started at, seconds
  double realTime = 0;    // real time it started at, seconds
  float volume = 0;       // as requested: the source's volume times the one-shot's scale
  float heardVolume = 0;  // as heard: with groups, mute and distance from the listener
  float pan = 0;          // -1 left .. 1 right
  Vector3 position;       // the source's world position
  double endTime = -1;    // real time it ended or was stopped; -1 while it plays
};

class AudioRecorder {
 public:
  // Adds a sound; returns its index.
  size_t Add(PlayedSound sound);
  PlayedSound& At(size_t index) { return sounds_[index]; }
  const std::vector<PlayedSound>& All() const { return sounds_; }
  size_t Count() const { return sounds_.size(); }
  // The sounds from index `since` on whose clip or source object is called `name`.
  std::vector<const PlayedSound*> Named(std::string_view name, size_t since = 0) const;

 private:
  std::vector<PlayedSound> sounds_;
};

}  // namespace kl::engine
