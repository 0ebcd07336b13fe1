/*
 * Running the action passes its configured operation name to MenuPeer.
 */
#include "frontend/MenuAction.h"

#include "frontend/MenuPeer.h"

KL_REGISTER(MenuAction);

void MenuAction::Run() {
  MenuPeer::Call("MenuAction", "MainMenu", operation);
}
