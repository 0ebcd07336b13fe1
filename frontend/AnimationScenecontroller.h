#pragma once
// The cut-scene scene: after a boss level it plays that boss's cut-scene once (the last boss's
// in two parts) and then shows the "LevelComplete" screen; the intro cut-scene plays when the
// `AnimationScene` key asks for it and is left by its skip button.
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"

class AnimationScenecontroller : public kl::Component {
  KL_TYPE(AnimationScenecontroller)

  // The cut-scenes (at least kCutScenes): 0 the intro, 1-3 the bosses of modes 1-3, 4 the
  // second part of the third.
  std::vector<kl::Ref<kl::GameObject>> Animations;
  kl::Ref<kl::GameObject> Enviroment;  ///< the scenery
  kl::Ref<kl::GameObject> SkipBtn;     ///< the intro's skip button

  static constexpr size_t kCutScenes = 5;          ///< the cut-scenes GamePlayScene switches off
  static constexpr float kBossSeconds = 5.0f;      ///< s a boss cut-scene plays
  static constexpr float kLastPartSeconds = 7.0f;  ///< s the last boss's second part plays
  static constexpr float kSkipAfter = 3.0f;        ///< s into the intro until it can be skipped
  static constexpr int kSkipRewardIndex = 7;       ///< the reward that leaves the cut-scene
  static constexpr int kMenuScene = 1;             ///< build index of the menu scene

  // The controller that ran last.
  static inline kl::Static<kl::Ref<AnimationScenecontroller>> Instance;

  void Start() override;
  // Swaps the last boss's first part for its second.
  void LastAnimation();
  // Replaces the cut-scenes with the "LevelComplete" screen.
  void GamePlayScene();
  // Shows the skip button.
  void Skip();
  // Asks for the rewarded ad whose reward leaves the cut-scene.
  void SkipBtnClick();
  void GameMainMenu();
  void FinishFirstCutScene();
  // Switches the scenery off (the result screen calls it when it leaves this scene).
  void EnviromentAnimation();

  static void Describe(kl::TypeBuilder<AnimationScenecontroller>& t) {
    t.Field("Animations", &AnimationScenecontroller::Animations)
        .Field("Enviroment", &AnimationScenecontroller::Enviroment)
        .Field("SkipBtn", &AnimationScenecontroller::SkipBtn)
        .Op("LastAnimation", &AnimationScenecontroller::LastAnimation)
        .Op("GamePlayScene", &AnimationScenecontroller::GamePlayScene)
        .Op("Skip", &AnimationScenecontroller::Skip)
        .Op("SkipBtnClick", &AnimationScenecontroller::SkipBtnClick)
        .Op("GameMainMenu", &AnimationScenecontroller::GameMainMenu)
        .Op("FinishFirstCutScene", &AnimationScenecontroller::FinishFirstCutScene)
        .Op("EnviromentAnimation", &AnimationScenecontroller::EnviromentAnimation);
  }

 private:
  // Switches cut-scene `index` on or off.
  void SwitchAnimation(size_t index, bool active);
};
