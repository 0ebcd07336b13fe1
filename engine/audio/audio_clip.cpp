#include "platform/audio.h"

namespace kl {

AudioClip::AudioClip(std::vector<float> samples, int channels, int frequency)
    : samples_(std::move(samples)), channels_(channels), frequency_(frequency) {}

int AudioClip::SampleFrames() const {
  return channels_ > 0 ? static_cast<int>(samples_.size() / static_cast<size_t>(channels_)) : 0;
}

float AudioClip::Length() const {
  return frequency_ > 0 ? static_cast<float>(SampleFrames()) / static_cast<float>(frequency_)
                        : 0.0f;
}

}  // namespace kl
