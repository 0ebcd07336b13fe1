#pragma once
// The static front of the audio player: any code plays a sound by name. Requests are dropped
// while no audio player exists; the empty name plays nothing.
#include <string>

#include "platform/math.h"
#include "platform/statics.h"
#include "player/audio/AudioPlayer.h"

struct GlobalAudioPlayer {
  static inline kl::Static<kl::Ref<AudioPlayer>> audioPlayer;

  static void PlaySFX(const std::string& sfxName) {
    if (sfxName.empty()) return;
    if (AudioPlayer* p = audioPlayer->Get()) p->playSFX(sfxName);
  }
  static void PlaySFXAtPosition(const std::string& sfxName, kl::Vector3 position) {
    if (sfxName.empty()) return;
    if (AudioPlayer* p = audioPlayer->Get()) p->playSFXAtPosition(sfxName, position);
  }
  static void PlaySFXAtPosition(const std::string& sfxName, kl::Vector3 position,
                                kl::Transform* parent) {
    if (sfxName.empty()) return;
    if (AudioPlayer* p = audioPlayer->Get()) p->playSFXAtPosition(sfxName, position, parent);
  }
  static void PlayMusic(const std::string& musicName) {
    if (AudioPlayer* p = audioPlayer->Get()) p->playMusic(musicName);
  }
};
