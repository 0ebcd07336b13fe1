/*
 * Runs a level as a chain of enemy waves and then pays out its completion. All waves are switched
 * off at first, and the first is switched on at start. Each enemy death is taken out of the
 * current wave; once that wave is empty its gate turns into a trigger, and the hero walking into
 * it starts the next wave. When no wave has enemies left, a single routine shows the closing
 * screens, adds the coin reward and moves the saved level progress on. The index currentWave ties
 * these steps together, so it must advance before the gates are updated.
 */
#include "level/EnemyWaveSystem.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "core/Economy.h"
#include "core/PrefKeys.h"
#include "frontend/MainMenu.h"
#include "level/EnemyActions.h"
#include "level/EnemyManager.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/camera/CamSlowMotionDelay.h"
#include "player/camera/CameraFollow.h"
#include "player/ui/HandPointer.h"
#include "player/ui/UIManager.h"

KL_REGISTER(EnemyWave);
KL_REGISTER(EnemyWaveSystem);
KL_REGISTER(AreaColliderTrigger);

namespace {

// The frontier key, last level, boss flag, pending key and unlock log line of one mode.
struct ModeProgress {
  const char* frontier;
  int lastLevel;
  const char* bossFlag;
  const char* pending;
  const char* unlockLine;
};

// Modes count from 1 and the table from 0, so mode 2 reads entry 1 with last level 39. Any other
// mode gives null, on which the completion routine stops without touching level progress.
const ModeProgress* ProgressOf(int mode) {
  static const ModeProgress modes[] = {
      {PrefKeys::unlocklevel, 19, PrefKeys::FirstBossFinish, PrefKeys::Opened, "UnlockLevelMode1"},
      {PrefKeys::unlocklevelMode2, 39, PrefKeys::SecondBossFinish, PrefKeys::Opened1,
       "unlocklevelmode2"},
      {PrefKeys::unlocklevelMode3, 59, PrefKeys::ThirdBossFinish, PrefKeys::Opened2,
       "unlocklevelmode3"},
  };
  if (mode < 1 || mode > 3) return nullptr;
  return &modes[mode - 1];
}

MainMenu* Menu() {
  MainMenu* menu = MainMenu::instance->Get();
  if (!menu) kl::Log::Error("EnemyWaveSystem: no MainMenu instance");
  return menu;
}

}  // namespace

void EnemyWave::RemoveEnemyFromWave(kl::GameObject* enemy) {
  std::erase_if(EnemyList, [enemy](const kl::Ref<kl::GameObject>& e) { return e.Get() == enemy; });
}

void EnemyWave::Describe(kl::TypeBuilder<EnemyWave>& t) {
  t.Field("WaveName", &EnemyWave::WaveName)
      .Field("AreaCollider", &EnemyWave::AreaCollider)
      .Field("EnemyList", &EnemyWave::EnemyList);
}

void EnemyWaveSystem::Describe(kl::TypeBuilder<EnemyWaveSystem>& t) {
  t.Field("MaxAttackers", &EnemyWaveSystem::MaxAttackers)
      .Field("EnemyWaves", &EnemyWaveSystem::EnemyWaves)
      .Field("currentWave", &EnemyWaveSystem::currentWave)
      .Field("activateSlowMotionOnLastHit", &EnemyWaveSystem::activateSlowMotionOnLastHit)
      .Field("effectDuration", &EnemyWaveSystem::effectDuration)
      .Field("loadNewLevel", &EnemyWaveSystem::loadNewLevel)
      .Field("levelName", &EnemyWaveSystem::levelName)
      .Op("DisableAllEnemies", &EnemyWaveSystem::DisableAllEnemies)
      .Op("UpdateAreaColliders", &EnemyWaveSystem::UpdateAreaColliders)
      .Op("StartNewWave", &EnemyWaveSystem::StartNewWave)
      .Op("LevelComplete", &EnemyWaveSystem::LevelComplete)
      .Op("SetEnemyTactics", &EnemyWaveSystem::SetEnemyTactics)
      .Op("ShowInterstitalAd", &EnemyWaveSystem::ShowInterstitalAd);
}

void EnemyWaveSystem::Awake() {
  if (Enabled()) DisableAllEnemies();
}

void EnemyWaveSystem::OnEnable() {
  EnemyActions::OnUnitDestroy->Subscribe(this, &EnemyWaveSystem::onUnitDestroy);
}

void EnemyWaveSystem::OnDisable() {
  EnemyActions::OnUnitDestroy->Unsubscribe(this, &EnemyWaveSystem::onUnitDestroy);
}

void EnemyWaveSystem::Start() {
  Instance = this;
  currentWave = 0;
  UpdateAreaColliders();
  StartNewWave();
}

void EnemyWaveSystem::DisableAllEnemies() {
  for (EnemyWave& wave : EnemyWaves) {
    // Empty references go first, since the loop below dereferences every entry.
    std::erase_if(wave.EnemyList, [](const kl::Ref<kl::GameObject>& e) { return !e; });
    for (auto& enemy : wave.EnemyList)
      enemy->SetActive(false);
  }
}

// Opens the gate of the wave just cleared and hands the camera the next area. With currentWave 1,
// wave 0's gate becomes a trigger and wave 1's collider bounds the camera; at 0 there is no gate
// to open, and past the last wave the camera's area is null.
void EnemyWaveSystem::UpdateAreaColliders() {
  int waves = static_cast<int>(EnemyWaves.size());
  if (currentWave > 0 && currentWave <= waves) {
    if (kl::BoxCollider* gate = EnemyWaves[currentWave - 1].AreaCollider.Get()) {
      gate->SetEnabled(true);
      gate->isTrigger = true;
      auto* trigger = gate->gameObject().AddComponent<AreaColliderTrigger>();
      trigger->EnemyWaveSystem = this;
    }
  }
  kl::BoxCollider* area = nullptr;
  if (currentWave < waves) area = EnemyWaves[currentWave].AreaCollider.Get();
  if (area) area->gameObject().SetActive(true);
  if (auto* follow = kl::FindObjectOfType<CameraFollow>()) follow->CurrentAreaCollider = area;
  // The hand pointer is armed with a delay, and StartNewWave turns it off again. Start calls both
  // in a row, so the first wave begins without it.
  if (auto* hand = kl::FindObjectOfType<HandPointer>()) {
    hand->HandActive = true;
    hand->startTime = kl::Time::GameTime() + hand->delayBeforeStart;
  }
}

void EnemyWaveSystem::StartNewWave() {
  if (auto* hand = kl::FindObjectOfType<HandPointer>()) hand->HandActive = false;
  if (currentWave < static_cast<int>(EnemyWaves.size())) {
    for (auto& enemy : EnemyWaves[currentWave].EnemyList) {
      if (enemy) enemy->SetActive(true);
    }
  }
  // Slots are dealt only among registered enemies, and an enemy registers once it has started; the
  // short delay gives the ones just activated time to do so.
  Invoke("SetEnemyTactics", 0.1f);
}

void EnemyWaveSystem::SetEnemyTactics() {
  EnemyManager::SetEnemyTactics();
}

void EnemyWaveSystem::onUnitDestroy(kl::GameObject* enemy) {
  // Deaths after the last wave or during completion must not index past EnemyWaves or advance the
  // wave again.
  if (completing_ || currentWave >= static_cast<int>(EnemyWaves.size())) return;
  EnemyWave& wave = EnemyWaves[currentWave];
  wave.RemoveEnemyFromWave(enemy);
  if (!wave.waveComplete()) return;
  // The next wave's enemies stay inactive for now; only the hero's step through the opened gate
  // activates them.
  currentWave += 1;
  if (allWavesCompleted()) {
    LevelComplete();
  } else {
    UpdateAreaColliders();
  }
}

bool EnemyWaveSystem::allWavesCompleted() const {
  return std::all_of(EnemyWaves.begin(), EnemyWaves.end(),
                     [](const EnemyWave& w) { return w.waveComplete(); });
}

void EnemyWaveSystem::LevelComplete() {
  // completing_ is not reset here, so a repeated call cannot pay the reward twice.
  if (completing_) return;
  completing_ = true;
  StartRoutine(LevelCompleteRoutine());
}

void EnemyWaveSystem::ShowInterstitalAd() {
  AdsManager::Instance()->ShowInterstitial();
}

kl::Routine EnemyWaveSystem::LevelCompleteRoutine() {
  if (activateSlowMotionOnLastHit) {
    kl::Camera* cam = kl::Camera::Main();
    if (auto* slow = cam ? cam->GetComponent<CamSlowMotionDelay>() : nullptr) {
      slow->StartSlowMotionDelay(effectDuration);
      co_await kl::Seconds{effectDuration};
    }
  }
  co_await kl::Seconds{1.0f};
  bool hasInterface = kl::FindObjectOfType<UIManager>() != nullptr;
  // With an interface present, the heroes stay for 3 seconds in all after any slow motion,
  // otherwise for 1.
  if (hasInterface) co_await kl::Seconds{2.0f};
  for (kl::GameObject* hero : kl::GameObject::FindGameObjectsWithTag("Player"))
    kl::Destroy(hero);
  // This path ends the routine before any reward, so neither coins nor level progress are saved;
  // with an empty levelName no scene is loaded either.
  if (loadNewLevel) {
    if (!levelName.empty()) kl::SceneManager::LoadScene(levelName);
    co_return;
  }
  UIManager* ui = kl::FindObjectOfType<UIManager>();
  if (!ui) co_return;

  ui->DisableAllScreens();
  AdsManager::Instance()->HideAdmobBannerTop();
  MainMenu* menu = Menu();
  if (menu && menu->congratulationimage) menu->congratulationimage->SetActive(true);
  // Falls halfway through the 3 seconds for which the congratulation image stays up.
  Invoke("ShowInterstitalAd", 1.5f);
  co_await kl::Seconds{3.0f};

  // Fetched anew because the menu may have gone during the wait.
  menu = Menu();
  if (menu && menu->congratulationimage) menu->congratulationimage->SetActive(false);
  if (const Economy* economy = Economy::Get()) {
    kl::Prefs::SetInt(PrefKeys::coins, kl::Prefs::GetInt(PrefKeys::coins) + economy->levelReward);
  }

  if ((ui = kl::FindObjectOfType<UIManager>())) ui->ShowMenu("LevelComplete");
  AdsManager::Instance()->HideAdmobBannerTop();
  AdsManager::Instance()->ShowBannerRectangle();

  const ModeProgress* mode = ProgressOf(kl::Prefs::GetInt(PrefKeys::whichmode));
  if (!mode) co_return;
  int level = kl::Prefs::GetInt(PrefKeys::selectedlevel);
  // Only winning the frontier level moves the frontier: at frontier 7, winning 7 stores 8, while
  // replaying 4 changes nothing.
  if (level == kl::Prefs::GetInt(mode->frontier)) {
    kl::Prefs::SetInt(mode->frontier, level + 1);
    if ((menu = Menu())) menu->CheckUnlockLevel();
    kl::Log::Info(mode->unlockLine);
  }
  // Tested apart from the frontier, so replaying a mode's last level also sets the flags and loads
  // scene 5. The LevelComplete menu shown above is hidden first.
  if (level == mode->lastLevel) {
    if ((ui = kl::FindObjectOfType<UIManager>())) ui->DisableAllScreens();
    SetFlag(mode->bossFlag);
    kl::Prefs::SetInt(mode->pending, 1);
    kl::Log::Info("selectedlevel =");
    kl::SceneManager::LoadScene(5);
  }
}

void AreaColliderTrigger::OnTriggerEnter(kl::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // The leading :: is needed because the member EnemyWaveSystem hides the class of the same name.
  if (::EnemyWaveSystem* waves = EnemyWaveSystem.Get()) waves->StartNewWave();
  // Removing the gate object makes the trigger one-shot, so walking back through it cannot start
  // the wave again.
  kl::Destroy(&gameObject());
}
