/*
 * Drives the menus by polling: each Update decides from the active scene and the visible objects
 * what to press, so no script of screens is kept. A successful step sets the time of the next one,
 * while a failed one is simply tried again. Choosing a level drops the old in-level bot and marks
 * a new one as due; Update creates it once the result screens are gone, and its outcome later
 * leads the result screen handling.
 */
#include "app/lib/bot/MenuBot.h"

#include "app/lib/bot/campaign.h"
#include "core/PrefKeys.h"
#include "engine/core/world.h"
#include "engine/ui/click.h"
#include "level/EnemyWaveSystem.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui_controls.h"

namespace kl::bot {

KL_REGISTER(MenuBot);

namespace {

// Gives null both for a missing object and for one hidden by itself or a parent, so callers need a
// single test.
GameObject* Shown(const std::string& path) {
  GameObject* object = World::Current().FindByPath(path);
  return object && object->ActiveInHierarchy() ? object : nullptr;
}

// The first mode whose last level is not yet cleared (1..3), or 0 when the campaign is.
int ModeToPlay() {
  for (int m = 1; m <= kModeCount; ++m) {
    // Levels are numbered through the whole campaign, so mode m is cleared when its stored
    // frontier reaches m times the levels per mode.
    if (Prefs::GetInt(kModes[m - 1].frontier) < m * kLevelsPerMode) return m;
  }
  return 0;
}

std::string ModePanel(int mode) {
  return "/UI/Menu/Mode" + std::to_string(mode) + "LevelPanel";
}

}  // namespace

MenuBot* StartMenuBot() {
  GameObject* object = GameObject::Create("MenuBot");
  DontDestroyOnLoad(object);
  return object->AddComponent<MenuBot>();
}

void MenuBot::Update() {
  if (done_) return;
  const float now = Time::RealTimeSinceStart();
  // The in-level bot starts once the result screen of the last attempt is gone: it would take
  // that screen for the end of its own level.
  if (levelDue_ && !Shown("/UI/GameOver") && !Shown("/UI/LevelComplete")) {
    levelDue_ = false;
    level_ = StartBot();
    // The campaign goes on after this level, so the in-level bot must not end the run itself.
    level_->quitWhenDone = false;
  }
  // A level in play counts as activity, so a long fight does not trip the stuck limit below.
  if (level_ && level_->outcome.empty() && EnemyWaveSystem::Instance->Get()) lastAction_ = now;
  if (now - lastAction_ > kStuckAfter) {
    Stop("nothing to press for " + SecondsText(kStuckAfter) + " in the scene " +
             SceneManager::ActiveSceneName(),
         false);
    return;
  }
  // A step that does nothing leaves nextPress_ alone, so it is retried on the next Update.
  if (now < nextPress_ || !Step()) return;
  nextPress_ = now + kPressInterval;
  lastAction_ = now;
}

bool MenuBot::Step() {
  if (SceneManager::ActiveSceneName() == "Start")
    return Press("/Canvas/PrivacyPolicy/AcceptButton");
  if (OnResultScreen()) return true;
  if (SceneManager::ActiveSceneName() == "CharacterSelection") return InMenu();
  return false;
}

bool MenuBot::OnResultScreen() {
  if (!level_ || level_->outcome.empty()) return false;
  const int level = Prefs::GetInt(PrefKeys::selectedlevel);
  if (level_->outcome == "failed") {
    if (!Shown("/UI/GameOver/RestartButton")) return false;
    failures_ = level == failedLevel_ ? failures_ + 1 : 1;
    failedLevel_ = level;
    if (failures_ >= kMostFailures) {
      Stop("level " + std::to_string(level) + " failed " + std::to_string(failures_) +
               " times in a row",
           false);
      return true;
    }
    if (!Press("/UI/GameOver/RestartButton")) return false;
    Log::Info("bot: level " + std::to_string(level) + " failed, restarting it");
    LevelChosen();
    return true;
  }
  if (!Shown("/UI/LevelComplete/NextButton")) return false;
  const bool last = ModeToPlay() == 0;
  // Returning before the bookkeeping keeps the level from being counted twice when the click was
  // not queued. After the last level nothing is pressed and the run stops here.
  if (!last && !Press("/UI/LevelComplete/NextButton")) return false;
  ++levelsCleared;
  failures_ = 0;
  Destroy(&level_->gameObject());
  // With no in-level bot left, this method returns false from now on and control passes to the
  // menu.
  level_ = nullptr;
  if (last) {
    Stop("campaign cleared: " + std::to_string(levelsCleared) + " levels in " +
             SecondsText(Time::RealTimeSinceStart()),
         true);
  }
  return true;
}

bool MenuBot::InMenu() {
  // The result screen stays over the menu a moment after the way back; a loading overlay
  // covers the panels until its scene is in.
  if (Shown("/UI/LevelComplete") || Shown("/UI/GameOver") || Shown("/UI/Menu/loadingpanelmainmenu"))
    return false;
  const int mode = ModeToPlay();
  if (mode == 0) return false;
  if (Shown("/UI/Menu/selectenviroment/EnvironmentSelection/SelectionUI/NotEnoughCoins")) {
    Stop("not enough coins for mode " + std::to_string(mode), false);
    return true;
  }
  for (int m = 1; m <= kModeCount; ++m) {
    const std::string panel = ModePanel(m);
    if (!Shown(panel)) continue;
    // Another mode's list (the one of a mode just cleared): back to the mode cards.
    if (m != mode) return Press(panel + "/BackAfterReturn") || Press(panel + "/Back");
    // Later matches overwrite earlier ones, so the highest unlocked level wins: with levels 0 to 4
    // open and 5 locked, this ends at 4.
    int frontier = -1;
    for (int i = (m - 1) * kLevelsPerMode; i < m * kLevelsPerMode; ++i) {
      if (Shown(panel + "/Level" + std::to_string(i)) &&
          !Shown(panel + "/Lock" + std::to_string(i)))
        frontier = i;
    }
    if (frontier < 0 || !Press(panel + "/Level" + std::to_string(frontier))) return false;
    LevelChosen();
    return true;
  }
  const std::string card =
      "/UI/Menu/selectenviroment/EnvironmentSelection/SelectionUI/Mode" + std::to_string(mode);
  // The second press is tried only when the first fails, so one step queues at most one click.
  if (Shown("/UI/Menu/selectenviroment")) return Press(card + "/Play") || Press(card + "/Locked");
  return Press("/UI/Menu/CharSelectionpanel/StageUI/Choose") ||
         Press("/UI/Mainmenupanel/PlayButton");
}

bool MenuBot::Press(const std::string& path) {
  GameObject* object = Shown(path);
  if (!object) return false;
  if (Button* button = object->GetComponent<Button>(); button && !button->interactable)
    return false;
  // Success means the click was queued, not that the button has already reacted.
  return engine::QueueClick(*object) == engine::ClickOutcome::Queued;
}

void MenuBot::LevelChosen() {
  // The old bot still holds the previous attempt's outcome, which would be read as the new level's
  // result.
  if (level_) Destroy(&level_->gameObject());
  level_ = nullptr;
  levelDue_ = true;
}

void MenuBot::Stop(const std::string& why, bool cleared) {
  // Makes later updates return at once, so the reason is logged once.
  done_ = true;
  gaveUp = !cleared;
  Log::Info("bot: " + why);
  if (quitWhenDone) Application::Quit();
}

}  // namespace kl::bot
