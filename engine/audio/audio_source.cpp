/*
 * Forwards the calls on sources, listeners and mixer groups to the current world's AudioSystem,
 * which holds all playback state. The system is looked up on each call, so nothing here outlives a
 * world. Requests to start a sound or set a group volume log an error when they can't be met,
 * while stops and queries quietly do nothing or return a neutral value.
 */
#include "engine/audio/audio_system.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace kl {
namespace {

// The mixer, if the source may play now; otherwise writes why it plays nothing.
engine::AudioSystem* PlayableOn(const AudioSource& source, const char* what) {
  engine::AudioSystem* system = engine::AudioSystem::Current();
  if (!system) {
    Log::Error(std::string(what) + " on '" + source.gameObject().Name() + "': no world to play in");
    return nullptr;
  }
  if (!source.IsActiveAndEnabled()) {
    Log::Error(std::string(what) + " on '" + source.gameObject().Name() +
               "': the audio source is disabled or its object inactive");
    return nullptr;
  }
  return system;
}

}  // namespace

void AudioSource::Play() {
  // Checked before the clip, so a disabled source without a clip logs only that it is disabled.
  engine::AudioSystem* system = PlayableOn(*this, "Play");
  if (!system) return;
  if (!clip) {
    Log::Error("Play on '" + gameObject().Name() + "': the audio source has no clip");
    return;
  }
  system->Play(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Error("PlayOneShot on '" + gameObject().Name() + "': no clip given");
    return;
  }
  if (engine::AudioSystem* system = PlayableOn(*this, "PlayOneShot")) {
    system->PlayOneShot(*this, oneShot, volumeScale);
  }
}

void AudioSource::Stop() {
  // Silent without a world, since OnDisable also comes through here and may run when there is
  // none.
  if (engine::AudioSystem* system = engine::AudioSystem::Current()) system->Stop(*this);
}

bool AudioSource::IsPlaying() const {
  engine::AudioSystem* system = engine::AudioSystem::Current();
  return system && system->IsPlaying(*this);
}

float AudioSource::PlaybackTime() const {
  engine::AudioSystem* system = engine::AudioSystem::Current();
  return system ? system->PlaybackTime(*this) : 0.0f;
}

void AudioSource::SetPlaybackTime(float seconds) {
  if (engine::AudioSystem* system = engine::AudioSystem::Current()) {
    system->SetPlaybackTime(*this, seconds);
  }
}

void AudioSource::OnEnable() {
  // Testing the clip here keeps a source without one from logging an error each time it is
  // enabled. Play still requires the source to be active and enabled by now.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Ends the source's one-shots as well as its main clip.
  Stop();
}

void AudioListener::OnEnable() {
  if (engine::AudioSystem* system = engine::AudioSystem::Current()) system->AddListener(*this);
}

void AudioListener::OnDisable() {
  if (engine::AudioSystem* system = engine::AudioSystem::Current()) system->RemoveListener(*this);
}

namespace AudioMixer {

void SetGroupVolume(std::string_view group, float volume) {
  if (engine::AudioSystem* system = engine::AudioSystem::Current()) {
    system->SetGroupVolume(group, volume);
  } else {
    Log::Error("AudioMixer.SetGroupVolume(" + std::string(group) + "): no world to set it in");
  }
}

float GroupVolume(std::string_view group) {
  engine::AudioSystem* system = engine::AudioSystem::Current();
  // 1 is also what the system returns for a group that was never set.
  return system ? system->GroupVolume(group) : 1.0f;
}

}  // namespace AudioMixer

KL_REGISTER(AudioSource);
KL_REGISTER(AudioListener);

}  // namespace kl
