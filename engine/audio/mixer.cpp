/*
 * Resamples a clip into a stereo buffer, adding to what is there so that several clips can share
 * it. The caller keeps the cursor between calls, so a sound carries on where it stopped.
 */
#include "engine/audio/mixer.h"

#include <cmath>

namespace kl::engine {

bool MixClip(const AudioClip& clip, double& cursor, double step, bool loop, float left, float right,
             float* out, int frames) {
  const int length = clip.SampleFrames();
  const int channels = clip.Channels();
  const std::vector<float>& s = clip.Samples();
  if (length == 0 || (channels != 1 && channels != 2)) return false;
  for (int i = 0; i < frames; ++i) {
    if (cursor >= length) {
      if (!loop) return false;
      // Keeps the overshoot: with 100 frames, 100.5 continues at 0.5.
      cursor = std::fmod(cursor, length);
    }
    auto a = static_cast<int>(cursor);
    // A loop's last frame blends into frame 0; otherwise it blends with itself, never reading past
    // the end.
    int b = a + 1 < length ? a + 1 : (loop ? 0 : a);
    auto t = static_cast<float>(cursor - a);
    auto at = [&](int frame, int channel) {
      return s[static_cast<size_t>(frame * channels + channel)];
    };
    float l = at(a, 0) + (at(b, 0) - at(a, 0)) * t;
    float r = channels == 2 ? at(a, 1) + (at(b, 1) - at(a, 1)) * t : l;
    out[2 * i] += l * left;
    out[2 * i + 1] += r * right;
    cursor += step;
  }
  return loop || cursor < length;
}

}  // namespace kl::engine
