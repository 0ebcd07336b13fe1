/*
 * Keeps a list of named screens and switches their objects on and off by scanning it. Awake hides
 * them all and asks for the object to outlive scene loads; Start publishes this manager as the
 * shared instance and installs an ad reward step that works through that instance.
 */
#include "player/ui/UIManager.h"

#include "ads/AdRewards.h"

#include "platform/log.h"
#include "platform/scene.h"

KL_REGISTER(UIManager);

void UIManager::Start() {
  instance = this;
  // The doubled-coins reward of the result screen.
  installedAdRewardSteps->showLevelComplete = [] {
    // The manager is looked up when the step runs instead of being captured, so the step returns
    // false if none is left.
    UIManager* ui = instance->Get();
    if (!ui) return false;
    ui->ShowMenu("LevelComplete");
    ui->CloseMenu("BeforeLevelCompletePanel");
    return true;
  };
}

void UIManager::Awake() {
  DisableAllScreens();
  kl::DontDestroyOnLoad(&gameObject());
}

void UIManager::DisableAllScreens() {
  for (const UI_Screen& s : UIMenus) {
    if (s.UI_Gameobject) {
      s.UI_Gameobject->SetActive(false);
    } else {
      kl::Log::Info("Null ref found in UI with name: " + s.UI_Name);
    }
  }
}

kl::GameObject* UIManager::Screen(const std::string& name) const {
  kl::GameObject* found = nullptr;
  for (const UI_Screen& s : UIMenus) {
    if (s.UI_Name == name) found = s.UI_Gameobject.Get();
  }
  return found;
}

void UIManager::ShowMenu(const std::string& name, bool disableAllScreens) {
  if (disableAllScreens) DisableAllScreens();
  const UI_Screen* match = nullptr;
  for (const UI_Screen& s : UIMenus) {
    if (s.UI_Name == name) match = &s;
  }
  if (!match) {
    kl::Log::Info("no menu found with name: " + name);
    // The other screens may already be hidden by now, so an unknown name can leave none showing.
    return;
  }
  if (match->UI_Gameobject) match->UI_Gameobject->SetActive(true);
}

void UIManager::CloseMenu(const std::string& name) {
  for (const UI_Screen& s : UIMenus) {
    if (s.UI_Name == name && s.UI_Gameobject) s.UI_Gameobject->SetActive(false);
  }
}
