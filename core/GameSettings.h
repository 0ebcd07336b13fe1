#pragma once
// The read-only settings asset loaded by the name "GameSettings". Fields keep these values when
// the asset does not set them.
#include "platform/asset.h"
#include "platform/component.h"

class GameSettings : public kl::DataAsset {
  KL_TYPE(GameSettings)

  float timeScale = 1.0f;       ///< time scale applied when a level starts and after slow motion
  int framerate = 60;           ///< target frame rate applied when a level starts (frames/s)
  bool showFPSCounter = false;  ///< whether the frame-rate counter shows
  float MusicVolume = 0.7f;     ///< music volume of the level's audio player (0..1)
  float SFXVolume = 0.9f;       ///< sound-effect volume of the level's audio player (0..1)

  static void Describe(kl::TypeBuilder<GameSettings>& t) {
    t.Field("timeScale", &GameSettings::timeScale)
        .Field("framerate", &GameSettings::framerate)
        .Field("showFPSCounter", &GameSettings::showFPSCounter)
        .Field("MusicVolume", &GameSettings::MusicVolume)
        .Field("SFXVolume", &GameSettings::SFXVolume);
  }
};
