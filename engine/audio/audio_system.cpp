/*
 * Tracks playing voices against real time, records each sound, and mixes them when a device is
 * open. Play, PlayOneShot and Stop change voices_ at once; EndOfFrame then retires finished
 * voices, moves the other clocks forward and tops up the device queue through Mix. A voice has two
 * positions: offset with at, which answers queries and decides when it ends, and cursor, which
 * serves the mixer. Queries and records therefore work without a device.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/audio/recipe_render.h"
#include "engine/core/system_registry.h"
#include "platform/log.h"

namespace kl::engine {
namespace {

constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 3.0f;
constexpr char kMaster[] = "Master";

float PitchOf(const AudioSource& s) {
  // The lower bound keeps pitch positive, so EndTime can divide by it and a voice never stands
  // still or runs backwards.
  return Clamp(s.pitch, kMinPitch, kMaxPitch);
}

}  // namespace

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<AudioSystem>() : nullptr;
}

double AudioSystem::Now() const {
  // Voice clocks and end times all use realTime; mixing in gameTime would break the differences
  // taken from v.at.
  return World::Current().time().realTime;
}

// The clip must not be null, as its name is read here; AudioSource checks that before calling.
void AudioSystem::Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot,
                        float volumeScale) {
  Voice v;
  v.source = &source;
  v.clip = clip;
  v.oneShot = oneShot;
  v.volumeScale = std::max(0.0f, volumeScale);
  v.at = Now();
  const TimeState& time = World::Current().time();
  PlayedSound sound;
  sound.clip = clip->Name();
  sound.source = source.gameObject().Name();
  sound.oneShot = oneShot;
  sound.frame = time.frame;
  sound.gameTime = time.gameTime;
  sound.realTime = time.realTime;
  v.record = recorder_.Add(std::move(sound));
  voices_.push_back(std::move(v));
  // Fills the fields that depend on the source's settings. v has been moved from, so the stored
  // voice is used.
  Record(voices_.back(), source);
}

void AudioSystem::Play(AudioSource& source) {
  // Restarting replaces the source's main voice but leaves its one-shots running. This keeps one
  // main voice per source, which MainVoice relies on.
  std::erase_if(voices_, [&](Voice& v) {
    if (v.oneShot || v.source.Id() != source.Id()) return false;
    End(v, StopTime(v, source));
    return true;
  });
  Start(source, source.clip, false, 1.0f);
}

void AudioSystem::PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                              float volumeScale) {
  Start(source, clip, true, volumeScale);
}

void AudioSystem::Stop(const AudioSource& source) {
  std::erase_if(voices_, [&](Voice& v) {
    if (v.source.Id() != source.Id()) return false;
    End(v, StopTime(v, source));
    return true;
  });
}

bool AudioSystem::Loops(const Voice& v, const AudioSource& source) const {
  // loop is read from the source on each call, so changing it affects a voice already playing.
  // Requiring a positive length keeps fmod from dividing by zero.
  return !v.oneShot && source.loop && v.clip->Length() > 0;
}

double AudioSystem::OffsetNow(const Voice& v, const AudioSource& source) const {
  // With offset 1, at 10, now 12 and pitch 1.5 the position is 4 seconds. offset and at must be
  // changed together.
  return v.offset + (Now() - v.at) * PitchOf(source);
}

double AudioSystem::EndTime(const Voice& v, const AudioSource& source) const {
  // -1 means no end. Otherwise a 3 second clip with offset 1, at 10 and pitch 2 ends at 11.
  if (Loops(v, source)) return -1;
  return v.at + (v.clip->Length() - v.offset) / PitchOf(source);
}

double AudioSystem::StopTime(const Voice& v, const AudioSource& source) const {
  double end = EndTime(v, source);
  double now = Now();
  // A voice may have run out since the last EndOfFrame; its natural end is then recorded, not the
  // later moment of the stop.
  return end >= 0 && end < now ? end : now;
}

const AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) const {
  for (const Voice& v : voices_) {
    if (!v.oneShot && v.source.Id() == source.Id()) return &v;
  }
  return nullptr;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  for (const Voice& v : voices_) {
    if (v.source.Id() != source.Id()) continue;
    // Finished voices stay in the list until EndOfFrame, so presence alone does not mean playing.
    // One-shots count here, unlike in PlaybackTime.
    if (Loops(v, source) || OffsetNow(v, source) < v.clip->Length()) return true;
  }
  return false;
}

float AudioSystem::PlaybackTime(const AudioSource& source) const {
  const Voice* v = MainVoice(source);
  if (!v) return 0;
  double length = v->clip->Length();
  double offset = OffsetNow(*v, source);
  // A 2 second loop at offset 5 reports 1.
  if (Loops(*v, source)) return static_cast<float>(std::fmod(offset, length));
  return offset < length ? static_cast<float>(offset) : 0.0f;
}

void AudioSystem::SetPlaybackTime(const AudioSource& source, float seconds) {
  for (Voice& v : voices_) {
    if (v.oneShot || v.source.Id() != source.Id()) continue;
    v.offset = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v.clip->Length()));
    v.at = Now();
    // The mixer's position is in clip frames: 0.5 seconds at 44100 is 22050. Both positions must
    // move, and mixedOut is cleared so that Mix takes up a voice it had finished with.
    v.cursor = v.offset * v.clip->Frequency();
    v.mixedOut = false;
  }
}

void AudioSystem::End(Voice& v, double at) {
  PlayedSound* sound = recorder_.Find(v.record);
  // The record may already have been dropped, and an end time once written is kept.
  if (sound && sound->endTime < 0) sound->endTime = at;
}

void AudioSystem::Record(const Voice& v, const AudioSource& source) {
  PlayedSound* record = recorder_.Find(v.record);
  if (!record) return;
  PlayedSound& sound = *record;
  sound.group = source.outputAudioMixerGroup;
  sound.loop = Loops(v, source);
  sound.volume = Clamp01(source.volume) * v.volumeScale;
  Heard heard = Hear(source, sound.volume, ListenerObject());
  sound.heardVolume = heard.volume;
  sound.pan = heard.pan;
  sound.position = source.transform().Position();
}

// ---------------------------------------------------------------------------------------------
// What is heard

void AudioSystem::AddListener(AudioListener& listener) {
  // Removing first avoids duplicates and moves a re-added listener to the end, where
  // ListenerObject looks first.
  RemoveListener(listener);
  listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(const AudioListener& listener) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return l.Id() == listener.Id(); });
}

GameObject* AudioSystem::ListenerObject() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if (AudioListener* l = it->Get(); l && l->IsActiveAndEnabled()) return &l->gameObject();
  }
  return GameObject::FindWithTag("MainCamera");
}

void AudioSystem::SetGroupVolume(std::string_view group, float volume) {
  groups_.insert_or_assign(std::string(group), Clamp01(volume));
}

float AudioSystem::GroupVolume(std::string_view group) const {
  auto it = groups_.find(group);
  return it == groups_.end() ? 1.0f : it->second;
}

AudioSystem::Heard AudioSystem::Hear(const AudioSource& source, float requested) const {
  return Hear(source, requested, ListenerObject());
}

AudioSystem::Heard AudioSystem::Hear(const AudioSource& source, float requested,
                                     const GameObject* listener) const {
  Heard heard;
  if (source.mute) return heard;
  const std::string& group = source.outputAudioMixerGroup;
  heard.volume = Clamp01(requested) * GroupVolume(kMaster);
  // Master is already applied, so a source in that group is not scaled twice. A request of 0.8
  // with Master 0.5 and group 0.5 gives 0.2.
  if (!group.empty() && group != kMaster) heard.volume *= GroupVolume(group);
  float blend = Clamp01(source.spatialBlend);
  if (!listener || blend <= 0) return heard;
  Vector3 toSource = source.transform().Position() - listener->transform().Position();
  float distance = toSource.Magnitude();
  // With a minDistance of 0, near / distance would silence everything away from the listener,
  // hence the floor.
  float near = std::max(source.minDistance, 0.01f);
  float far = std::max(source.maxDistance, near);
  float attenuation = distance <= near ? 1.0f : (distance >= far ? 0.0f : near / distance);
  // Blends flat and distance-based volume: near 2, far 10 and distance 4 attenuate to 0.5, and a
  // blend of 0.5 then gives a factor of 0.75.
  heard.volume *= 1 - blend + blend * attenuation;
  // At almost no distance there is no usable direction, and the division would blow up.
  if (distance > 1e-4f) {
    float side = Vector3::Dot(toSource / distance, listener->transform().Right());
    heard.pan = blend * Clamp(side, -1.0f, 1.0f);
  }
  return heard;
}

// ---------------------------------------------------------------------------------------------
// The frame's end and the device

void AudioSystem::EndOfFrame() {
  const double now = Now();
  std::erase_if(voices_, [&](Voice& v) {
    AudioSource* source = v.source.Get();
    if (!source) {
      // Without the source its pitch and loop can't be read, so the end time is simply now.
      End(v, now);
      return true;
    }
    // Recorded once more at the end of its first frame, so settings changed after Play in that
    // frame, such as volume, reach the record.
    if (!v.settled) Record(v, *source);
    v.settled = true;
    double offset = OffsetNow(v, *source);
    double length = v.clip->Length();
    if (!Loops(v, *source) && offset >= length) {
      End(v, EndTime(v, *source));
      return true;
    }
    // Moving offset and at together makes a later pitch change apply only from here on, not to
    // time already played.
    v.offset = Loops(v, *source) ? std::fmod(offset, length) : offset;
    v.at = now;
    return false;
  });
  if (!device_) return;
  // Tops the queue up to kLatencyFrames: the more the device has played since last time, the more
  // is mixed.
  int frames = kLatencyFrames - device_->QueuedFrames();
  if (frames <= 0) return;
  mixBuffer_.resize(static_cast<size_t>(frames) * 2);
  Mix(mixBuffer_.data(), frames);
  if (!device_->Queue(mixBuffer_.data(), frames)) {
    Log::Error("the sound device refused the mixed sound; sound output is off");
    // From here on EndOfFrame only keeps the voices and records up to date, until StartOutput
    // opens a device again.
    device_.reset();
  }
}

void AudioSystem::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
  const GameObject* listener = ListenerObject();
  for (Voice& v : voices_) {
    AudioSource* source = v.source.Get();
    if (!source || v.mixedOut) continue;
    Heard heard = Hear(*source, Clamp01(source->volume) * v.volumeScale, listener);
    // A centred sound plays at full volume on both sides; panning only lowers the far side, so pan
    // 0.5 gives left 0.5 and right 1.
    float left = heard.volume * std::min(1.0f, 1 - heard.pan);
    float right = heard.volume * std::min(1.0f, 1 + heard.pan);
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 and an output rate of 44100 steps
    // by 0.5.
    double step = PitchOf(*source) * v.clip->Frequency() / kOutputRate;
    // A voice the mixer is done with stays in voices_ until its clock runs out, so it is marked to
    // be skipped.
    v.mixedOut = !MixClip(*v.clip, v.cursor, step, Loops(v, *source), left, right, out, frames);
  }
  // Voices are summed, so together they can exceed the range of -1 to 1.
  for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(frames) * 2; ++i)
    out[i] = Clamp(out[i], -1.0f, 1.0f);
}

bool AudioSystem::StartOutput() {
  if (device_) return true;
  auto device = std::make_unique<AudioDevice>();
  std::string error;
  if (!device->Open(kOutputRate, error)) {
    Log::Error(error + "; the game plays without sound");
    return false;
  }
  // Stored only once open, so a non-null device_ means a working output; after a failure the local
  // object cleans up.
  device_ = std::move(device);
  RenderRecipesAhead();
  return true;
}

KL_SYSTEM(AudioSystem);

}  // namespace kl::engine
