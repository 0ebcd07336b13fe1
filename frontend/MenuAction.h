#pragma once
// A control inside a panel template that runs one of the main menu's operations (choose the
// mode next, watch an ad for coins): a template cannot name the menu's object, so it names the
// operation and the menu is reached through its single instance when the control is used.
#include <string>

#include "platform/component.h"

class MenuAction : public kl::Component {
  KL_TYPE(MenuAction)

  std::string operation;  ///< the main menu's operation to run

  // Runs `operation` on the main menu; a missing menu or operation is logged.
  void Run();

  static void Describe(kl::TypeBuilder<MenuAction>& t) {
    t.Field("operation", &MenuAction::operation).Op("Run", &MenuAction::Run);
  }
};
