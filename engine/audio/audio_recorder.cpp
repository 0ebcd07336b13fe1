/*
 * Keeps a sliding window of records whose indices stay stable: index i lives at sounds_[i -
 * dropped_], so dropping the oldest only raises dropped_.
 */
#include "engine/audio/audio_recorder.h"

#include <algorithm>

namespace kl::engine {

size_t AudioRecorder::Add(PlayedSound sound) {
  sounds_.push_back(std::move(sound));
  if (sounds_.size() > kKept) {
    sounds_.pop_front();
    ++dropped_;
  }
  return Count() - 1;
}

PlayedSound* AudioRecorder::Find(size_t index) {
  return index >= dropped_ && index < Count() ? &sounds_[index - dropped_] : nullptr;
}

const PlayedSound* AudioRecorder::Find(size_t index) const {
  return const_cast<AudioRecorder*>(this)->Find(index);
}

std::vector<const PlayedSound*> AudioRecorder::Named(std::string_view name, size_t since) const {
  std::vector<const PlayedSound*> out;
  // The max prevents unsigned underflow: with 5 dropped, since 3 starts at slot 0 and since 8 at
  // slot 3.
  for (size_t i = std::max(since, dropped_) - dropped_; i < sounds_.size(); ++i) {
    if (sounds_[i].clip == name || sounds_[i].source == name) out.push_back(&sounds_[i]);
  }
  return out;
}

}  // namespace kl::engine
