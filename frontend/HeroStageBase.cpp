#include "frontend/HeroStageBase.h"

#include "core/PrefKeys.h"
#include "frontend/HeroCatalog.h"
#include "platform/prefs.h"

void HeroStageBase::ShowCurrentModel() {
  if (currentplayer >= 0 && static_cast<size_t>(currentplayer) < Players.size())
    Switch(Players[static_cast<size_t>(currentplayer)], true);
}

bool HeroStageBase::Browse(int step) {
  int last = static_cast<int>(Players.size()) - 1;
  if (step > 0 ? currentplayer >= last : currentplayer <= 0) {
    Switch(step > 0 ? nextBtn : perviousBtn, false);
    return false;
  }
  for (const kl::Ref<kl::GameObject>& model : Players)
    Switch(model, false);
  currentplayer += step;
  ShowCurrentModel();
  Switch(step > 0 ? perviousBtn : nextBtn, true);
  return true;
}

void HeroStageBase::ShowLocked(bool locked) {
  Switch(buyBtn, locked);
  Switch(PlayerPrice, locked);
  Switch(Selectbtn, !locked);
}

HeroStageBase::Purchase HeroStageBase::Buy() {
  if (currentplayer < 0 || static_cast<size_t>(currentplayer) >= kHeroes.size())
    return Purchase::NoSuchHero;
  const HeroEntry& hero = kHeroes[static_cast<size_t>(currentplayer)];
  int coins = kl::Prefs::GetInt(PrefKeys::coins);
  if (coins < hero.price) {
    ShowLocked(true);
    return Purchase::TooFewCoins;
  }
  SetFlag(hero.key);
  ShowLocked(false);
  if (hero.price > 0) kl::Prefs::SetInt(PrefKeys::coins, coins - hero.price);
  return Purchase::Bought;
}
