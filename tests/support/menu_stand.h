#pragma once
// A main menu for the selection screens' tests: every object field the menu declares holds a
// fresh object named after the field (inactive, below the menu), and its coin text a text
// component. The menu survives scene loads as the real one does; the component itself is
// disabled, so only what the screens do to it happens.
#include <string_view>

#include "frontend/MainMenu.h"
#include "platform/game_object.h"
#include "platform/ui_graphic.h"

namespace kl::test {

class MenuStand {
 public:
  MenuStand();

  MainMenu& menu() { return *menu_; }
  // The object in the menu's field `field`, or nullptr when the menu declares no such field.
  GameObject* Panel(std::string_view field);
  // The coin text, or nullptr when the menu declares none.
  Text* CoinText();

 private:
  MainMenu* menu_;
};

}  // namespace kl::test
