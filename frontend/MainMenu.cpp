#include "frontend/MainMenu.h"

#include <string>

#include "core/PrefKeys.h"
#include "platform/log.h"
#include "platform/prefs.h"

KL_REGISTER(MainMenu);

void MainMenu::UnlockRange(int first, int last, int frontier) {
  for (int g = first; g <= frontier && g <= last; ++g) {
    size_t i = static_cast<size_t>(g);
    if (i >= locklevelbtns.size() || i >= Animation1.size()) {
      kl::Log::Error("MainMenu: no level button for level " + std::to_string(g));
      return;
    }
    if (locklevelbtns[i]) locklevelbtns[i]->SetActive(false);
    if (Animation1[i]) Animation1[i]->SetActive(true);
  }
}

void MainMenu::CheckUnlockLevel() {
  UnlockRange(0, 19, kl::Prefs::GetInt(PrefKeys::unlocklevel));
  UnlockRange(20, 39, kl::Prefs::GetInt(PrefKeys::unlocklevelMode2));
  UnlockRange(40, 59, kl::Prefs::GetInt(PrefKeys::unlocklevelMode3));
}

void MainMenu::skipbtnfunctionOn() {
  if (Skipbtn) Skipbtn->SetActive(true);
}

void MainMenu::skipbtnfunctionOff() {
  if (Skipbtn) Skipbtn->SetActive(false);
}
