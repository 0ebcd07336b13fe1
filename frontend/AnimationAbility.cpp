/*
 * Unlocks and sells the abilities, with a stored flag per ability as the record that the lock and
 * touch buttons follow. Start draws the buttons from the flags, and Update then applies level
 * progress each frame. Buying and progress set the same flag, but the congratulation has its own,
 * so an ability bought early is still congratulated when its level is reached.
 */
#include "frontend/AnimationAbility.h"

#include "core/Economy.h"
#include "core/PrefKeys.h"
#include "frontend/AbilityCatalog.h"
#include "frontend/AdRewardScreens.h"
#include "frontend/MainMenu.h"
#include "platform/prefs.h"

KL_REGISTER(AnimationAbility);

namespace {

constexpr const char* kWhoAnimationAbility = "AnimationAbility";

bool Reached(const char* frontierKey, int threshold) {
  // Without the first test a threshold of 0, meaning no route, would be met by a counter of 0.
  // Ability 3 (8, 22, 0) unlocks at level 8 of the first counter or 22 of the second, and never
  // through the third.
  return threshold > 0 && kl::Prefs::GetInt(frontierKey) >= threshold;
}

bool UnlockedByProgress(const AbilityEntry& a) {
  return Reached(PrefKeys::unlocklevel, a.mode1Level) ||
         Reached(PrefKeys::unlocklevelMode2, a.mode2Level) ||
         Reached(PrefKeys::unlocklevelMode3, a.mode3Level);
}

}  // namespace

void AnimationAbility::Start() {
  Instance = this;
  InstallAdRewardScreens();
  Checkunlockanimation();
}

void AnimationAbility::Update() {
  coins_.Show(kWhoAnimationAbility);
  CheckAnimationlLock();
}

void AnimationAbility::ShowUnlocked(size_t k, bool unlocked) {
  // Either list may be shorter than the ability table or have empty slots, so each is checked
  // separately.
  if (k < Abilitieslockbtn.size() && Abilitieslockbtn[k]) Abilitieslockbtn[k]->SetActive(!unlocked);
  if (k < AbilitiesTouchScreenbtn.size() && AbilitiesTouchScreenbtn[k])
    AbilitiesTouchScreenbtn[k]->SetActive(unlocked);
}

void AnimationAbility::Checkunlockanimation() {
  for (size_t k = 0; k < kAbilities.size(); ++k)
    ShowUnlocked(k, IsFlagSet(kAbilities[k].key));
}

void AnimationAbility::CheckAnimationlLock() {
  for (size_t k = 0; k < kAbilities.size(); ++k) {
    const AbilityEntry& a = kAbilities[k];
    if (!UnlockedByProgress(a)) continue;
    ShowUnlocked(k, true);
    // Every store write is a commit and this runs each frame: write only what changes.
    if (!IsFlagSet(a.key)) SetFlag(a.key);
    if (!IsFlagSet(a.congrats)) {
      MainMenu* menu = MenuLinks::Menu(kWhoAnimationAbility);
      if (menu && menu->Animationcongratulationpanel)
        menu->Animationcongratulationpanel->SetActive(true);
      SetFlag(a.congrats);
    }
  }
}

void AnimationAbility::BuyAnimation(size_t k) {
  const AbilityEntry& a = kAbilities[k];
  // An ability already owned is just redrawn, so a second tap takes no coins.
  if (IsFlagSet(a.key)) {
    ShowUnlocked(k, true);
    return;
  }
  const Economy* economy = Economy::Get();
  if (!economy) return;
  const int price = economy->abilities[k].price;
  int coins = kl::Prefs::GetInt(PrefKeys::coins);
  // An exact match is enough: 500 coins at a price of 500 buys the ability and leaves 0.
  if (coins < price) {
    ShowUnlocked(k, false);
    if (abilityenoughtcoinspanel) abilityenoughtcoinspanel->SetActive(true);
    return;
  }
  ShowUnlocked(k, true);
  SetFlag(a.key);
  kl::Prefs::SetInt(PrefKeys::coins, coins - price);
}
