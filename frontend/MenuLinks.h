#pragma once
// What the selection screens and the ability screen do to the main menu, through its single
// instance: switch one of its panels, run one of its operations, show the coin balance on its
// top bar. The menu's members are reached by their reflected names, so these screens depend on
// the names the menu's scene binds, not on its declaration. A missing instance or member writes
// an error line naming `who` and the member, and the step is skipped.
#include <string_view>

namespace MenuLinks {

// Activates or deactivates the object of the menu's field `field` (`Toppanel`, ...).
void SetActive(std::string_view field, bool on, std::string_view who);
// Runs the menu's operation `op` (`mode1levels`, `FirstInstructionspanel`, ...).
void Run(std::string_view op, std::string_view who);

// Shows `coins` on the menu's `cointext` each time it is asked; reports a missing menu or text
// once per display rather than every frame.
class CoinDisplay {
 public:
  void Show(std::string_view who);

 private:
  bool reported_ = false;
};

}  // namespace MenuLinks
