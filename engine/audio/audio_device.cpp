/*
 * Opens SDL's audio output and feeds it by queueing, with no callback. Open must succeed before
 * Queue accepts anything; until then QueuedFrames reports 0.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/sdl/sdl_library.h"

namespace kl::engine {

AudioDevice::~AudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open(int rate, std::string& error) {
  if (!LoadSdl(error)) {
    error = "the sound system cannot start: " + error;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("the sound system cannot start: ") + SDL_GetError();
    return false;
  }
  // Set before the device is opened, so the destructor shuts the subsystem down even if opening
  // fails.
  initialised_ = true;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // The last 0 allows no format changes: SDL converts if the hardware differs, so have needs no
  // check.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = std::string("no sound device opens: ") + SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int AudioDevice::QueuedFrames() const {
  // A stereo float frame is 8 bytes: 8192 queued bytes are 1024 frames.
  return device_ ? static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float))) : 0;
}

bool AudioDevice::Queue(const float* samples, int frames) {
  if (!device_ || frames <= 0) return device_ != 0;
  auto bytes = static_cast<Uint32>(static_cast<size_t>(frames) * 2 * sizeof(float));
  return SDL_QueueAudio(device_, samples, bytes) == 0;
}

}  // namespace kl::engine
