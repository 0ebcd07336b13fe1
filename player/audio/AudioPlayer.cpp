/*
 * Looks sounds up by name in the authored table and plays them in one of three ways: on the
 * component's own source, on a temporary object placed in the world, or on a looping music object.
 * Awake has to run before any request, because it registers this instance with the static front
 * and fetches the source and the volumes that are multiplied into each row's own volume.
 */
#include "player/audio/AudioPlayer.h"

#include "core/GameSettings.h"
#include "core/TimeToLive.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "player/audio/GlobalAudioPlayer.h"

KL_REGISTER(AudioItem);
KL_REGISTER(AudioPlayer);

namespace {

kl::AudioSource* AddSource(kl::GameObject& object) {
  // Added while the object is inactive, so nothing plays before the fields are set.
  bool wasActive = object.ActiveSelf();
  object.SetActive(false);
  auto* s = object.AddComponent<kl::AudioSource>();
  s->playOnAwake = false;
  object.SetActive(wasActive);
  return s;
}

}  // namespace

void AudioPlayer::Awake() {
  // Each AudioPlayer that wakes overwrites this reference, so the last one receives the static
  // requests.
  GlobalAudioPlayer::audioPlayer = this;
  source = GetComponent<kl::AudioSource>();
  // Without the settings resource both volumes keep the values already on the component.
  if (auto settings = kl::Resources::Load<GameSettings>("GameSettings")) {
    musicVolume = settings->MusicVolume;
    sfxVolume = settings->SFXVolume;
  }
}

std::shared_ptr<kl::AudioClip> AudioPlayer::PickClip(const AudioItem& item) {
  if (item.clip.empty()) return nullptr;
  // The upper bound must be exclusive here: three clips give index 0, 1 or 2.
  return item.clip[static_cast<size_t>(kl::Random::Range(0, static_cast<int>(item.clip.size())))];
}

void AudioPlayer::playSFX(const std::string& name) {
  bool found = false;
  for (const AudioItem& item : AudioList) {
    if (item.name != name) continue;
    found = true;
    kl::AudioSource* s = source.Get();
    if (!s) continue;
    if (auto clip = PickClip(item)) s->PlayOneShot(clip);
    s->volume = sfxVolume * item.volume;
    s->loop = item.loop;
  }
  if (!found) kl::Log::Info("no sfx found with name: " + name);
}

void AudioPlayer::playSFXAtPosition(const std::string& name, kl::Vector3 worldPosition,
                                    kl::Transform* parent) {
  if (!parent) parent = &transform().Root();
  bool found = false;
  // A non-const reference, because the play time is written back into the table row.
  for (AudioItem& item : AudioList) {
    if (item.name != name) continue;
    found = true;
    float now = kl::Time::GameTime();
    // A matching row that is still inside its interval ends the whole call. With an interval of
    // 0.5 and a last play at 10.0, a request at 10.25 is dropped and one at 10.5 plays.
    if (now - item.lastTimePlayed < item.MinTimeBetweenCall) return;
    item.lastTimePlayed = now;
    kl::GameObject* object = kl::GameObject::Create(name);
    object->transform().SetParent(parent);
    object->transform().SetPosition(worldPosition);
    kl::AudioSource* s = AddSource(*object);
    s->clip = PickClip(item);
    s->spatialBlend = 1.0f;
    s->minDistance = 4.0f;
    s->volume = item.volume * sfxVolume;
    if (source) s->outputAudioMixerGroup = source->outputAudioMixerGroup;
    s->loop = item.loop;
    if (s->clip) s->Play();
    // Only a non-looping sound gets a lifetime, equal to the length of the clip that was picked.
    if (!item.loop && s->clip) {
      object->AddComponent<TimeToLive>()->LifeTime = s->clip->Length();
    }
  }
  if (!found) kl::Log::Info("no sfx found with name: " + name);
}

void AudioPlayer::playMusic(const std::string& name) {
  kl::GameObject* object = kl::GameObject::Create("Music");
  kl::AudioSource* s = AddSource(*object);
  for (const AudioItem& item : AudioList) {
    if (item.name != name) continue;
    // Music takes the first clip of the row and not a random one.
    s->clip = item.clip.empty() ? nullptr : item.clip.front();
    s->loop = true;
    s->volume = item.volume * musicVolume;
    if (s->clip) s->Play();
  }
}
