// The reward table: what a watched rewarded ad pays, by the reward index of its request. The
// coin amounts are the economy's (core/Economy.h).
#include <initializer_list>

#include "ads/AdRewards.h"
#include "ads/AdsManager.h"
#include "core/Economy.h"
#include "core/PrefKeys.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace {

using Step = AdRewardSteps::Step;

void AddInt(const char* key, int n) {
  kl::Prefs::SetInt(key, kl::Prefs::GetInt(key) + n);
}

// Pays the coins the economy gives the ad of `amount`; nothing when the economy did not load
// (logged).
void AddCoins(int AdCoinRewards::*amount) {
  if (const Economy* economy = Economy::Get()) AddInt(PrefKeys::coins, economy->adRewards.*amount);
}

// Runs the steps in order until one is missing or finds its screen absent.
bool Run(std::initializer_list<const Step*> steps) {
  for (const Step* step : steps) {
    if (!*step || !(*step)()) return false;
  }
  return true;
}

// Indices 1 to 3 end by showing the top panel, moving the menu on to the next level and
// returning to the menu scene with the banners of the result screen hidden.
void LevelSkipEnding(AdsManager& ads) {
  const AdRewardSteps& s = *installedAdRewardSteps;
  if (!Run({&s.showTopPanel, &s.afterCompleteNextBtn})) return;
  kl::SceneManager::LoadScene(1);
  ads.HideAdmobBannerRectangle();
  ads.HideAdaptiveBannerTop();
}

// "unlocklevel..." += 1, with "Nextbtnclick" = mode written before the menu refresh (mode 1) or
// after it (modes 2 and 3).
void SkipLevel(AdsManager& ads, const char* key, int mode) {
  const AdRewardSteps& s = *installedAdRewardSteps;
  AddInt(key, 1);
  if (mode == 1) kl::Prefs::SetInt(PrefKeys::Nextbtnclick, mode);
  if (!Run({&s.checkUnlockLevel})) return;
  if (mode != 1) kl::Prefs::SetInt(PrefKeys::Nextbtnclick, mode);
  LevelSkipEnding(ads);
}

}  // namespace

void AdsManager::GiveRewardsMine() {
  const AdRewardSteps& s = *installedAdRewardSteps;
  switch (rewardType) {
    case 0:
      AddCoins(&AdCoinRewards::Watchvideoad);
      Run({&s.hideAbilityCoinsPanel});
      break;
    case 1:
      SkipLevel(*this, PrefKeys::unlocklevel, 1);
      break;
    case 2:
      SkipLevel(*this, PrefKeys::unlocklevelMode2, 2);
      break;
    case 3:
      SkipLevel(*this, PrefKeys::unlocklevelMode3, 3);
      break;
    case 4:
      AddCoins(&AdCoinRewards::DoubleUpCoins);
      if (!Run({&s.showLevelComplete})) break;
      HideAdaptiveBannerTop();
      ShowBannerRectangle();
      break;
    case 5:
      AddCoins(&AdCoinRewards::WatchvideoadForCharacter);
      Run({&s.hideHeroCoinsPanel});
      break;
    case 6:
      AddCoins(&AdCoinRewards::WatchvideoadForMove);
      Run({&s.hideModeCoinsPanel});
      break;
    case 7:
      kl::SceneManager::LoadScene(1);
      break;
    case 8:
      Run({&s.useHeroOnce});
      break;
    case 9:
    case 10:
    case 11:
    case 12:
      if (const Economy* economy = Economy::Get()) {
        AddInt(PrefKeys::coins,
               economy->adRewards.congratulationAwards[static_cast<size_t>(rewardType - 9)]);
      }
      Run({&s.showCongratulationAward});
      break;
    case 13:
      Run({&s.enableFreeSpin});
      break;
    default:
      break;
  }
}

void AdsManager::GiveReward() {
  GiveRewardsMine();
}
