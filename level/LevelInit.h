#pragma once
// A level scene's set-up: applies the settings asset, creates the shared level services the
// scene lacks (from the resources "AudioPlayer", "InputManager", "UI", "GameCamera"), starts
// the music and opens the start menu.
#include <memory>
#include <string>

#include "core/GameSettings.h"
#include "platform/component.h"
#include "platform/statics.h"

class LevelInit : public kl::Component {
  KL_TYPE(LevelInit)

  std::string LevelMusic = "bg1";   ///< music track played at start
  std::string showMenuAtStart;      ///< screen opened at start; empty = none
  bool playMusic = true;            ///< play LevelMusic at start
  bool createUI = false;            ///< create "UI" when the scene has no interface manager
  bool createInputManager = false;  ///< create "InputManager" when the scene has none
  bool createAudioPlayer = false;   ///< create "AudioPlayer" when the scene has none
  bool createGameCamera = false;    ///< create "GameCamera" when the scene has no camera follower
  kl::Ref<kl::GameObject> audioplayer;     ///< the audio player created here
  std::shared_ptr<GameSettings> settings;  ///< the settings asset loaded at start
  kl::Ref<kl::GameObject> Camera;          ///< a camera object the menu switches on and off

  // The set-up that ran last.
  static inline kl::Static<kl::Ref<LevelInit>> Instance;

  void ShowMenuAtStart();
  void PlayMusic();

  void Awake() override;
  void Start() override { Instance = this; }

  static void Describe(kl::TypeBuilder<LevelInit>& t);
};
