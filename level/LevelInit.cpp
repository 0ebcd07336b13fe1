/*
 * Does its set-up in Awake, in an order that matters: settings first, then the services, then the
 * music and menu that use them. Each service is created only if its flag is set and a search finds
 * none, so one that already exists is kept rather than doubled.
 */
#include "level/LevelInit.h"

#include "core/PrefKeys.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/audio/AudioPlayer.h"
#include "player/camera/CameraFollow.h"
#include "player/input/InputManager.h"
#include "player/ui/ComboCounter.h"
#include "player/ui/UIManager.h"

KL_REGISTER(LevelInit);

namespace {

kl::GameObject* CreateFromResource(const char* name) {
  return kl::Instantiate(kl::Resources::Load<kl::Prefab>(name), kl::Vector3::Zero());
}

}  // namespace

void LevelInit::Describe(kl::TypeBuilder<LevelInit>& t) {
  t.Field("LevelMusic", &LevelInit::LevelMusic)
      .Field("showMenuAtStart", &LevelInit::showMenuAtStart)
      .Field("playMusic", &LevelInit::playMusic)
      .Field("createUI", &LevelInit::createUI)
      .Field("createInputManager", &LevelInit::createInputManager)
      .Field("createAudioPlayer", &LevelInit::createAudioPlayer)
      .Field("createGameCamera", &LevelInit::createGameCamera)
      .Field("audioplayer", &LevelInit::audioplayer)
      .Field("settings", &LevelInit::settings)
      .Field("Camera", &LevelInit::Camera)
      .Op("ShowMenuAtStart", &LevelInit::ShowMenuAtStart)
      .Op("PlayMusic", &LevelInit::PlayMusic);
}

void LevelInit::Awake() {
  ComboCounter::StartLevel();
  settings = kl::Resources::Load<GameSettings>("GameSettings");
  // Without the asset, the time scale and frame rate stay as they were.
  if (settings) {
    kl::Time::SetTimeScale(settings->timeScale);
    kl::Time::SetTargetFrameRate(settings->framerate);
  }
  if (createAudioPlayer && !kl::FindObjectOfType<AudioPlayer>()) {
    audioplayer = CreateFromResource("AudioPlayer");
  }
  if (createInputManager && !kl::FindObjectOfType<InputManager>()) {
    CreateFromResource("InputManager");
  }
  // Has to come before ShowMenuAtStart below, which looks up the UIManager and only logs an error
  // if there is none.
  if (createUI && !kl::FindObjectOfType<UIManager>()) CreateFromResource("UI");
  if (createGameCamera && !kl::FindObjectOfType<CameraFollow>()) CreateFromResource("GameCamera");
  if (playMusic && createAudioPlayer) Invoke("PlayMusic", 1.0f);
  if (!showMenuAtStart.empty()) ShowMenuAtStart();
}

// A stored value of 1 to 3 is what GameOverScrn::NextLevelLoad leaves after the next button; the
// start screen is then not opened. Any other value opens it.
void LevelInit::ShowMenuAtStart() {
  int next = kl::Prefs::GetInt(PrefKeys::Nextbtnclick);
  if (next >= 1 && next <= 3) {
    kl::Log::Info("NextBtnClickPlace");
    return;
  }
  if (UIManager* ui = kl::FindObjectOfType<UIManager>()) {
    ui->ShowMenu(showMenuAtStart);
  } else {
    kl::Log::Error("LevelInit: no UIManager to show " + showMenuAtStart);
  }
}

void LevelInit::PlayMusic() {
  // The reference is filled when Awake creates the player; if Awake found an existing one instead,
  // it is not assigned there, and an empty reference means no track is started from here.
  if (!audioplayer) return;
  if (auto* player = audioplayer->GetComponent<AudioPlayer>()) player->playMusic(LevelMusic);
}
