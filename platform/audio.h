#pragma once
// Sound: clips, the sources that play them, the listener that hears them and the mixer's output
// groups. Main thread only.
//
// What a sound does over time (see engine/core/world.h for the whole frame):
//  - A voice starts when Play or PlayOneShot is called and plays in real time (the time scale
//    does not slow it) at the source's pitch; a voice that does not loop ends once its clip's
//    length divided by the pitch has passed on the clock, wherever in the frame that is.
//  - What a voice is heard at follows its source's fields and place and the listener's place
//    live; every sound is recorded (engine/audio/audio_recorder.h) as it stands at the end of
//    the first frame that ends after it started (the values its first samples are mixed with),
//    so a volume set right after PlayOneShot counts.
//  - Disabling or destroying a source, or deactivating its object, stops its voices.
//  - Headless runs and tests keep the books only; the windowed game also mixes into the sound
//    device.
//
// Distance: a fully 3D sound (spatialBlend 1) is at full volume up to minDistance from the
// listener, then falls off as minDistance / distance, and is silent from maxDistance on;
// spatialBlend mixes that with the flat (2D) volume. The listener is the enabled AudioListener
// on an active object, else the active object tagged "MainCamera"; with neither, nothing is
// attenuated or panned.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/math.h"

namespace kl {

// A sound clip: samples rendered from a synthesis recipe (assets/sounds/NAME.json) or read from a
// 16-bit PCM WAV file (assets/sounds/NAME.wav). Load with Resources::Load<AudioClip>("Punch1"),
// which returns nullptr (after an error log line naming the file and the reason) for a
// malformed file. A recipe's clip knows its length when it loads and renders its samples the
// first time they are asked for (the windowed game's first mix of it), so headless runs, which
// keep the books only, never spend the time.
class AudioClip final : public Asset {
 public:
  static constexpr const char* kAssetFolder = "sounds";

  // `samples`: interleaved, one value per channel per frame, -1..1; `channels` 1 or 2;
  // `frequency` in samples per second per channel.
  AudioClip(std::vector<float> samples, int channels, int frequency);
  // A clip of `frames` frames whose samples `render` makes when they are first asked for.
  // What it makes is cut or padded with silence to `frames` frames.
  AudioClip(int frames, int channels, int frequency, std::function<std::vector<float>()> render);

  // Seconds the clip lasts at pitch 1.
  float Length() const;
  int Channels() const { return channels_; }
  // Samples per second per channel.
  int Frequency() const { return frequency_; }
  // Frames (one sample per channel each).
  int SampleFrames() const { return frames_; }
  // The samples, rendered first if they have not been yet. Main thread.
  const std::vector<float>& Samples() const;

 private:
  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> render_;
  int frames_;
  int channels_;
  int frequency_;
};

class AudioSource final : public Component {
  KL_TYPE(AudioSource)
 public:
  std::shared_ptr<AudioClip> clip;    ///< what Play plays
  float volume = 1.0f;                ///< 0..1 (values outside are clamped)
  float pitch = 1.0f;                 ///< playback speed, 0.05..3 (clamped); 2 is an octave up
  bool loop = false;                  ///< Play's voice starts over at the clip's end
  bool playOnAwake = true;            ///< Play when the source is enabled on an active object
  float spatialBlend = 0.0f;          ///< 0 flat (2D) .. 1 fully 3D
  float minDistance = 1.0f;           ///< units within which a 3D sound is at full volume
  float maxDistance = 500.0f;         ///< units from which a 3D sound is silent
  std::string outputAudioMixerGroup;  ///< output group by name ("Music", "SFX"); "" none
  bool mute = false;                  ///< plays on, heard at volume 0

  // Starts `clip` from its beginning on this source's own voice, stopping that voice first if
  // it plays (one-shots go on). Without a clip, or on a source that is not active and enabled,
  // plays nothing and writes an error log line.
  void Play();
  // Plays `oneShot` once on a voice of its own at volume × `volumeScale` (>= 0); one-shots
  // overlap each other and Play's voice, never loop, and ignore `clip`. A null clip or an
  // inactive source plays nothing and writes an error log line.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Stops every voice of this source, one-shots included.
  void Stop();
  // True while any voice of this source plays (a looping one until stopped); false without a
  // world.
  bool IsPlaying() const;
  // Seconds into the clip of Play's voice (0 when it does not play or without a world).
  float PlaybackTime() const;
  // Moves Play's voice to `seconds` into its clip (clamped to the clip); no effect when it does
  // not play.
  void SetPlaybackTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("mute", &AudioSource::mute)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
  }
};

// Where sounds are heard from: its object's position, and its right axis for panning.
class AudioListener final : public Component {
  KL_TYPE(AudioListener)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

namespace AudioMixer {
// Sets the volume (0..1, clamped) of an output group of the current world; every group, and
// sources with no group, also pass through "Master". Groups not set are at 1. Applies to voices
// already playing. Without a world, writes an error log line and sets nothing.
void SetGroupVolume(std::string_view group, float volume);
// The group's volume, 1 when never set or without a world.
float GroupVolume(std::string_view group);
}  // namespace AudioMixer

}  // namespace kl
