/*
 * Works the hero stage through one index: Browse moves currentplayer along Players, and Buy uses
 * the same index for the ownership key in kHeroes and the economy's price. The index must
 * therefore mean the same hero in all three lists.
 */
#include "frontend/HeroStageBase.h"

#include "core/Economy.h"
#include "core/PrefKeys.h"
#include "frontend/HeroCatalog.h"
#include "platform/prefs.h"

void HeroStageBase::ShowCurrentModel() {
  if (currentplayer >= 0 && static_cast<size_t>(currentplayer) < Players.size())
    Switch(Players[static_cast<size_t>(currentplayer)], true);
}

bool HeroStageBase::Browse(int step) {
  int last = static_cast<int>(Players.size()) - 1;
  // With six models, a step of +1 from index 4 shows model 5 and leaves nextBtn on; only the next
  // press, at index 5, hides it and returns false.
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
  // Checked against kHeroes rather than Players, because the index selects a key and a price here,
  // not a model.
  if (currentplayer < 0 || static_cast<size_t>(currentplayer) >= kHeroes.size())
    return Purchase::NoSuchHero;
  const Economy* economy = Economy::Get();
  if (!economy) return Purchase::NoPrice;
  const auto index = static_cast<size_t>(currentplayer);
  const int price = economy->heroes[index].price;
  int coins = kl::Prefs::GetInt(PrefKeys::coins);
  if (coins < price) {
    ShowLocked(true);
    return Purchase::TooFewCoins;
  }
  SetFlag(kHeroes[index].key);
  ShowLocked(false);
  // A price of 0 passes the coin check above and leaves the purse unwritten; 500 coins and a price
  // of 300 leave 200.
  if (price > 0) kl::Prefs::SetInt(PrefKeys::coins, coins - price);
  return Purchase::Bought;
}
