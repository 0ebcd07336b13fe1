#pragma once
// Reading WAV files: RIFF/WAVE with 16-bit PCM samples, mono or stereo, at any sample rate.
#include <string>
#include <string_view>
#include <vector>

namespace kl::engine {

struct WavData {
  std::vector<float> samples;  // interleaved, -1..1
  int channels = 0;
  int frequency = 0;  // samples per second per channel
};

// Decodes the bytes of a WAV file. On failure returns false and sets `error` to the reason
// (anything but 16-bit PCM mono or stereo is refused).
bool ReadWav(std::string_view bytes, WavData& wav, std::string& error);

}  // namespace kl::engine
