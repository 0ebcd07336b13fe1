/*
 * Holds a clip's samples, either given up front or rendered on first use, while the frame count is
 * known from construction so that Length never triggers a render.
 */
#include "platform/audio.h"

#include <algorithm>

namespace kl {
namespace {

int FramesOf(const std::vector<float>& samples, int channels) {
  return channels > 0 ? static_cast<int>(samples.size() / static_cast<size_t>(channels)) : 0;
}

}  // namespace

// frames_ is computed from samples_ after the move, so samples_ must be declared before frames_ in
// the class.
AudioClip::AudioClip(std::vector<float> samples, int channels, int frequency)
    : samples_(std::move(samples)),
      frames_(FramesOf(samples_, channels)),
      channels_(channels),
      frequency_(frequency) {}

AudioClip::AudioClip(int frames, int channels, int frequency,
                     std::function<std::vector<float>()> render)
    : render_(std::move(render)),
      frames_(std::max(frames, 0)),
      channels_(channels),
      frequency_(frequency) {}

const std::vector<float>& AudioClip::Samples() const {
  if (render_) {
    samples_ = render_();
    render_ = nullptr;
    // Pads with silence or cuts the rendered data so it matches the frame count already reported.
    samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(std::max(channels_, 0)));
  }
  return samples_;
}

float AudioClip::Length() const {
  return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f;
}

}  // namespace kl
