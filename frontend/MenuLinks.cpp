/*
 * Gives other interface code access to the single menu instance and writes the stored coin count
 * to its top bar.
 */
#include "frontend/MenuLinks.h"

#include <string>

#include "core/PrefKeys.h"
#include "frontend/MainMenu.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_graphic.h"

namespace MenuLinks {

// May return nullptr after logging, so callers must check.
MainMenu* Menu(std::string_view who) {
  MainMenu* menu = MainMenu::instance->Get();
  if (!menu) kl::Log::Error(std::string(who) + ": no MainMenu instance");
  return menu;
}

void CoinDisplay::Show(std::string_view who) {
  MainMenu* menu = MainMenu::instance->Get();
  if (!menu) {
    // Logs once per absence; finding the menu again rearms the message.
    if (!reported_) kl::Log::Error(std::string(who) + ": no MainMenu instance");
    reported_ = true;
    return;
  }
  reported_ = false;
  if (menu->cointext) menu->cointext->text = std::to_string(kl::Prefs::GetInt(PrefKeys::coins));
}

}  // namespace MenuLinks
