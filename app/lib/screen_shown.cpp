/*
 * Looks a screen up by name in the interface manager and tells whether it is active.
 */
#include "app/lib/screen_shown.h"

#include "platform/game_object.h"
#include "player/ui/UIManager.h"

namespace kl::app {

bool ScreenShown(const char* name) {
  UIManager* ui = UIManager::instance->Get();
  GameObject* screen = ui ? ui->Screen(name) : nullptr;
  return screen && screen->ActiveInHierarchy();
}

}  // namespace kl::app
