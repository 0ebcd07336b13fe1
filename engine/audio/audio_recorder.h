#pragma once
// The record of the sounds a world played, in the order they started, for tests, scenario
// scripts and state dumps: the newest kKept of them, so a long session does not grow it without
// end. Main thread.
#include <deque>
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
  // How many records are kept; older ones are dropped as new ones come.
  static constexpr size_t kKept = 10000;

  // Adds a sound; returns its index (counting every sound ever added).
  size_t Add(PlayedSound sound);
  // The record at `index`, or nullptr once it has been dropped.
  PlayedSound* Find(size_t index);
  const PlayedSound* Find(size_t index) const;
  // The records kept, oldest first; the first has index Count() - Kept().size().
  const std::deque<PlayedSound>& Kept() const { return sounds_; }
  // Sounds ever added.
  size_t Count() const { return dropped_ + sounds_.size(); }
  // The kept sounds from index `since` on whose clip or source object is called `name`.
  std::vector<const PlayedSound*> Named(std::string_view name, size_t since = 0) const;

 private:
  std::deque<PlayedSound> sounds_;
  size_t dropped_ = 0;
};

}  // namespace kl::engine
