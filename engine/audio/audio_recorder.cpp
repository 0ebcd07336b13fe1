#include "engine/audio/audio_recorder.h"

namespace kl::engine {

size_t AudioRecorder::Add(PlayedSound sound) {
  sounds_.push_back(std::move(sound));
  return sounds_.size() - 1;
}

std::vector<const PlayedSound*> AudioRecorder::Named(std::string_view name, size_t since) const {
  std::vector<const PlayedSound*> out;
  for (size_t i = since; i < sounds_.size(); ++i) {
    if (sounds_[i].clip == name || sounds_[i].source == name) out.push_back(&sounds_[i]);
  }
  return out;
}

}  // namespace kl::engine
