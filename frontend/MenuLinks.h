#pragma once
// What the selection screens and the ability screen ask of the main menu: its single instance
// (a missing menu writes an error line naming `who`, and the caller skips that step), and the
// coin balance on its top bar.
#include <string_view>

class MainMenu;

namespace MenuLinks {

// The menu, or nullptr after the error line "<who>: no MainMenu instance".
MainMenu* Menu(std::string_view who);

// Shows `coins` on the menu's `cointext` each time it is asked; reports a missing menu once
// per display rather than every frame.
class CoinDisplay {
 public:
  void Show(std::string_view who);

 private:
  bool reported_ = false;
};

}  // namespace MenuLinks
