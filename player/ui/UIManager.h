#pragma once
// The in-level interface's screens, shown and hidden by name.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/statics.h"

struct UI_Screen {
  KL_TYPE(UI_Screen)

  std::string UI_Name;                    ///< the screen's name ("GameOver", "LevelComplete" ...)
  kl::Ref<kl::GameObject> UI_Gameobject;  ///< the screen's object

  static void Describe(kl::TypeBuilder<UI_Screen>& t) {
    t.Field("UI_Name", &UI_Screen::UI_Name).Field("UI_Gameobject", &UI_Screen::UI_Gameobject);
  }
};

class UIManager : public kl::Component {
  KL_TYPE(UIManager)

  std::vector<UI_Screen> UIMenus;
  // Element 0 shows while the combo special move is available, element 1 while it cools down.
  std::vector<kl::Ref<kl::GameObject>> Hitcombo1;
  // The screen manager that ran last.
  static inline kl::Static<kl::Ref<UIManager>> instance;

  // Activates the screen called `name` (the last one of that name), after deactivating every
  // screen when `disableAllScreens`. An unknown name is logged.
  void ShowMenu(const std::string& name, bool disableAllScreens);
  void ShowMenu(const std::string& name) { ShowMenu(name, true); }
  // Deactivates every screen called `name`.
  void CloseMenu(const std::string& name);
  void DisableAllScreens();
  // The screen object called `name` (the last one of that name), or nullptr.
  kl::GameObject* Screen(const std::string& name) const;

  void Awake() override;
  void Start() override;

  static void Describe(kl::TypeBuilder<UIManager>& t) {
    t.Field("UIMenus", &UIManager::UIMenus)
        .Field("Hitcombo1", &UIManager::Hitcombo1)
        .Op("ShowMenu", static_cast<void (UIManager::*)(const std::string&)>(&UIManager::ShowMenu))
        .Op("CloseMenu", &UIManager::CloseMenu)
        .Op("DisableAllScreens", &UIManager::DisableAllScreens);
  }
};
