#pragma once
// Mixing one clip into a stereo buffer: resampled by linear interpolation, with a gain per side.
#include "platform/audio.h"

namespace kl::engine {

// Adds `frames` frames of `clip` to `out` (interleaved left, right), reading from clip frame
// `cursor` (fractional) and stepping `step` clip frames per output frame; mono clips go to both
// sides. A looping clip wraps; otherwise mixing stops at the clip's end. Moves `cursor` on and
// returns false once the end of a clip that does not loop was reached.
bool MixClip(const AudioClip& clip, double& cursor, double step, bool loop, float left, float right,
             float* out, int frames);

}  // namespace kl::engine
