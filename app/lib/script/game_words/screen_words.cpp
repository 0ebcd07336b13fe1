// Scenario words for the interface manager's screens: the target `screen NAME` (the screen's
// object) and the condition `screen NAME active|inactive`.
#include "app/lib/script/registry.h"
#include "player/ui/UIManager.h"

namespace kl::script {
namespace {

GameObject* FindScreen(const std::string& name) {
  // Null stands for two cases, no interface manager and a name the manager does not know, so the
  // condition below asks for the manager first to tell them apart in its failure text.
  UIManager* ui = UIManager::instance->Get();
  return ui ? ui->Screen(name) : nullptr;
}

[[maybe_unused]] const bool kScreenTarget =
    RegisterTarget("screen", [](const std::string& name) -> Object* { return FindScreen(name); });

[[maybe_unused]] const bool kScreenCondition =
    RegisterCondition("screen", [](const Words& words, std::string& error) -> Condition {
      if (words.size() != 2 || (words[1] != "active" && words[1] != "inactive")) {
        error = "expected: screen NAME active|inactive";
        return {};
      }
      std::string name = words[0];
      bool wantActive = words[1] == "active";
      // Manager and screen are looked up at each check, not when the words are read, so the
      // scenario may name a screen before its manager exists. A missing screen fails `inactive` as
      // well as `active`, so a misspelt name cannot pass for a hidden one.
      return [name, wantActive]() -> Check {
        if (!UIManager::instance->Get()) return {false, "no interface manager"};
        GameObject* screen = FindScreen(name);
        if (!screen) return {false, "no screen named " + name};
        bool active = screen->ActiveInHierarchy();
        return {active == wantActive,
                std::string("screen ") + name + (active ? " active" : " inactive")};
      };
    });

}  // namespace
}  // namespace kl::script
