#include "frontend/MenuAction.h"

#include "frontend/MenuLinks.h"

KL_REGISTER(MenuAction);

void MenuAction::Run() {
  MenuLinks::Run(operation, "MenuAction");
}
