#pragma once
// The mixer of one world behind platform/audio.h: the voices that play, what they are heard at,
// the output groups, the record of every sound played and, once switched on, the sound device.
//
// Books (every mode): a voice's place in its clip follows the real-time clock times its
// source's pitch, so it ends exactly when its clip has played through, whether or not anything
// is mixed. At the end of each frame the sounds that started since the last one are recorded as
// they stand then, and ended voices are dropped (their records get their end time).
// Mixing (only after StartOutput; headless runs and tests never open a device): at the end of
// each frame enough samples are mixed to keep the device kLatencyFrames ahead; each voice reads
// its clip from its own cursor.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_recorder.h"
#include "engine/core/world.h"
#include "platform/audio.h"

namespace kl::engine {

class AudioDevice;

class AudioSystem final : public System {
 public:
  static constexpr int kOutputRate = 44100;
  static constexpr int kLatencyFrames = 3072;  // about 70 ms of sound queued ahead

  AudioSystem();
  ~AudioSystem() override;

  // The mixer of the current world, or nullptr when there is none. Main thread.
  static AudioSystem* Current();

  // What AudioSource asks for; platform/audio.h says what each does. The source is active and
  // enabled and Play's source has a clip (AudioSource checks).
  void Play(AudioSource& source);
  void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale);
  void Stop(const AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  float PlaybackTime(const AudioSource& source) const;
  void SetPlaybackTime(const AudioSource& source, float seconds);

  void AddListener(AudioListener& listener);
  void RemoveListener(const AudioListener& listener);

  void SetGroupVolume(std::string_view group, float volume);
  float GroupVolume(std::string_view group) const;

  struct Heard {
    float volume = 0;  // 0..1
    float pan = 0;     // -1 left .. 1 right
  };
  // What a sound of `requested` volume (0..1) from `source` is heard at now: output groups,
  // mute, distance from the listener and panning.
  Heard Hear(const AudioSource& source, float requested) const;

  const AudioRecorder& Recorder() const { return recorder_; }

  // Opens the sound device and mixes into it from now on. Returns false, with an error log
  // line, when no device opens; the books are kept either way.
  bool StartOutput();
  bool OutputOn() const { return device_ != nullptr; }
  // Mixes the next `frames` frames of every voice into `out` (interleaved left, right, -1..1;
  // overwritten) and moves the voices' cursors on.
  void Mix(float* out, int frames);

  void EndOfFrame() override;

 private:
  struct Voice {
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    float volumeScale = 1;
    double offset = 0;  // seconds into the clip at real time `at`
    double at = 0;
    size_t record = 0;      // its entry in the recorder
    bool settled = false;   // recorded as it stood at the end of its first frame
    double cursor = 0;      // the clip frame the mixer reads next
    bool mixedOut = false;  // the mixer reached its end
  };

  void Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot,
             float volumeScale);
  // Seconds into its clip now, before wrapping a loop.
  double OffsetNow(const Voice& v, const AudioSource& source) const;
  bool Loops(const Voice& v, const AudioSource& source) const;
  // The real time the voice ends at, or a negative value while it loops.
  double EndTime(const Voice& v, const AudioSource& source) const;
  // When a voice stopped now ended: now, or earlier if it had played through already.
  double StopTime(const Voice& v, const AudioSource& source) const;
  Heard Hear(const AudioSource& source, float requested, const GameObject* listener) const;
  void Record(const Voice& v, const AudioSource& source);
  const Voice* MainVoice(const AudioSource& source) const;
  void End(Voice& v, double at);
  GameObject* ListenerObject() const;
  double Now() const;

  std::vector<Voice> voices_;
  std::vector<Ref<AudioListener>> listeners_;
  std::map<std::string, float, std::less<>> groups_;
  AudioRecorder recorder_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<float> mixBuffer_;
};

}  // namespace kl::engine
