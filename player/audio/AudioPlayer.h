#pragma once
// The game's sound table: every sound is requested by name and played on the player's own
// source or on a temporary positioned source.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"

// One row of the sound table.
struct AudioItem {
  KL_TYPE(AudioItem)

  std::string name;
  float volume = 1.0f;              ///< 0..1, times the player's volume
  float MinTimeBetweenCall = 0.0f;  ///< seconds between positioned plays of this row
  bool loop = false;
  std::vector<std::shared_ptr<kl::AudioClip>> clip;  ///< one is picked at random
  float lastTimePlayed = 0.0f;                       ///< game time of the last positioned play

  static void Describe(kl::TypeBuilder<AudioItem>& t) {
    t.Field("name", &AudioItem::name)
        .Field("volume", &AudioItem::volume)
        .Field("MinTimeBetweenCall", &AudioItem::MinTimeBetweenCall)
        .Field("loop", &AudioItem::loop)
        .Field("clip", &AudioItem::clip)
        .Field("lastTimePlayed", &AudioItem::lastTimePlayed);
  }
};

class AudioPlayer : public kl::Component {
  KL_TYPE(AudioPlayer)

  std::vector<AudioItem> AudioList;
  kl::Ref<kl::AudioSource> source;  ///< its own sound source
  float musicVolume = 1.0f;         ///< 0..1
  float sfxVolume = 1.0f;           ///< 0..1

  // Plays every row called `name` once on the own source; an unknown name is logged.
  void playSFX(const std::string& name);
  // Plays every row called `name` on a new object at `worldPosition` under `parent` (the root of
  // this object when null), unless the first matching row was played within its minimum interval.
  void playSFXAtPosition(const std::string& name, kl::Vector3 worldPosition, kl::Transform* parent);
  void playSFXAtPosition(const std::string& name, kl::Vector3 worldPosition) {
    playSFXAtPosition(name, worldPosition, nullptr);
  }
  // Loops the rows called `name` on a new object named "Music".
  void playMusic(const std::string& name);

  void Awake() override;

  static void Describe(kl::TypeBuilder<AudioPlayer>& t) {
    t.Field("AudioList", &AudioPlayer::AudioList)
        .Field("source", &AudioPlayer::source)
        .Field("musicVolume", &AudioPlayer::musicVolume)
        .Field("sfxVolume", &AudioPlayer::sfxVolume)
        .Op("playSFX", &AudioPlayer::playSFX)
        .Op("playMusic", &AudioPlayer::playMusic);
  }

 private:
  static std::shared_ptr<kl::AudioClip> PickClip(const AudioItem& item);
};
