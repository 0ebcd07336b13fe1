#pragma once
// The sound device: SDL's default output, stereo 32-bit float at 44.1 kHz, fed from a queue.
// Only the windowed game opens one. Main thread.
#include <cstdint>
#include <string>

namespace kl::engine {

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output at `rate` frames a second and starts it. Returns false and sets
  // `error` when there is none.
  bool Open(int rate, std::string& error);
  // Frames queued and not yet played.
  int QueuedFrames() const;
  // Appends `frames` stereo frames (interleaved left, right). False when the device refused.
  bool Queue(const float* samples, int frames);

 private:
  uint32_t device_ = 0;
  bool initialised_ = false;
};

}  // namespace kl::engine
