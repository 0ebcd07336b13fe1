/*
 * Picks at most one cut-scene from stored keys when the scene starts and times what follows with
 * Invoke. The boss cut-scenes end in GamePlayScene, the third by way of LastAnimation, while the
 * intro merely gains a skip button after a delay and waits for the player.
 */
#include "frontend/AnimationScenecontroller.h"

#include <string>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/SwitchObject.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "player/ui/UIManager.h"

KL_REGISTER(AnimationScenecontroller);

namespace {

// A boss whose cut-scene is due: its flag is "yes" and its key asks for the cut-scene.
bool BossDue(const char* flag, const char* opened) {
  // The flag alone does not limit the cut-scene to one showing; Start does that by setting the
  // `opened` key to 0 once it has begun.
  return IsFlagSet(flag) && kl::Prefs::GetInt(opened) == 1;
}

}  // namespace

void AnimationScenecontroller::Start() {
  Instance = this;
  // The first match wins. If two bosses were due, the later one's key would stay at 1 and its
  // cut-scene would play at a following start.
  if (BossDue(PrefKeys::FirstBossFinish, PrefKeys::Opened)) {
    SwitchAnimation(1, true);
    Invoke("GamePlayScene", kBossSeconds);
    kl::Prefs::SetInt(PrefKeys::Opened, 0);
  } else if (BossDue(PrefKeys::SecondBossFinish, PrefKeys::Opened1)) {
    SwitchAnimation(2, true);
    Invoke("GamePlayScene", kBossSeconds);
    kl::Prefs::SetInt(PrefKeys::Opened1, 0);
  } else if (BossDue(PrefKeys::ThirdBossFinish, PrefKeys::Opened2)) {
    SwitchAnimation(3, true);
    // Part one runs 5 s and part two 7 s, so "LevelComplete" appears about 12 s after Start.
    Invoke("LastAnimation", kBossSeconds);
    kl::Prefs::SetInt(PrefKeys::Opened2, 0);
  } else if (IsFlagSet(PrefKeys::AnimationScene)) {
    SwitchAnimation(0, true);
    Invoke("Skip", kSkipAfter);
  }
  AdsManager& ads = *AdsManager::Instance();
  ads.HideAdaptiveBannerTop();
  ads.HideAdmobBannerRectangle();
}

void AnimationScenecontroller::SwitchAnimation(size_t index, bool active) {
  // The list is filled from outside and may be too short, so a missing cut-scene is logged instead
  // of read out of bounds.
  if (index >= Animations.size()) {
    kl::Log::Error("AnimationScenecontroller: no cut-scene " + std::to_string(index));
    return;
  }
  SwitchObject(Animations[index], active,
               "AnimationScenecontroller.Animations[" + std::to_string(index) + "]");
}

void AnimationScenecontroller::LastAnimation() {
  SwitchAnimation(3, false);
  SwitchAnimation(4, true);
  Invoke("GamePlayScene", kLastPartSeconds);
}

void AnimationScenecontroller::GamePlayScene() {
  // Checked before anything is switched, so without a UIManager the cut-scene stays on screen.
  UIManager* ui = UIManager::instance->Get();
  if (!ui) {
    kl::Log::Error("AnimationScenecontroller: no UIManager instance for \"LevelComplete\"");
    return;
  }
  // The screens are cleared first, since doing it after ShowMenu would take the new one away too.
  ui->DisableAllScreens();
  ui->ShowMenu("LevelComplete");
  // Which cut-scene ran is not remembered, so all of them are switched off.
  for (size_t i = 0; i < kCutScenes; ++i)
    SwitchAnimation(i, false);
}

void AnimationScenecontroller::Skip() {
  SwitchObject(SkipBtn, true, "AnimationScenecontroller.SkipBtn");
}

void AnimationScenecontroller::SkipBtnClick() {
  AdsManager::Instance()->ShowRewardBasedVideo(kSkipRewardIndex);
}

void AnimationScenecontroller::GameMainMenu() {
  kl::SceneManager::LoadScene(kMenuScene);
}

void AnimationScenecontroller::FinishFirstCutScene() {
  kl::SceneManager::LoadScene(kMenuScene);
}

void AnimationScenecontroller::EnviromentAnimation() {
  SwitchObject(Enviroment, false, "AnimationScenecontroller.Enviroment");
}
