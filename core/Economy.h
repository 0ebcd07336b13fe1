#pragma once
// The coin economy, read from the data asset "Economy" (assets/data/Economy.json): what a
// completed level, each spin of the wheel and each rewarded ad pays, and what each hero,
// environment and ability costs. The store screens, the wheel, the end of a level, the ad
// rewards and the play-test report all read this one file.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"

// Something the player buys.
struct PricedItem {
  KL_TYPE(PricedItem)
  std::string name;  ///< what the play-test report calls it (a hero's prefab name)
  int price = 0;     ///< coins

  static void Describe(kl::TypeBuilder<PricedItem>& t) {
    t.Field("name", &PricedItem::name).Field("price", &PricedItem::price).NotNegative();
  }
};

// The menu's spin wheel.
struct WheelEconomy {
  KL_TYPE(WheelEconomy)
  int everyHours = 8;       ///< hours from one free spin to the next (more than 0)
  std::vector<int> prizes;  ///< coins per segment, segment 0 first

  static void Describe(kl::TypeBuilder<WheelEconomy>& t) {
    t.Field("everyHours", &WheelEconomy::everyHours).Field("prizes", &WheelEconomy::prizes);
  }
};

// Coins paid by the rewarded ads that pay coins, named after the menu's buttons that ask for
// them (reward indices 0, 4, 5, 6 and 9-12).
struct AdCoinRewards {
  KL_TYPE(AdCoinRewards)
  int Watchvideoad = 0;              ///< index 0: the abilities screen's not-enough-coins panel
  int DoubleUpCoins = 0;             ///< index 4: at the end of a level
  int WatchvideoadForCharacter = 0;  ///< index 5: the hero screen's not-enough-coins panel
  int WatchvideoadForMove = 0;       ///< index 6: the environment screen's not-enough-coins panel
  std::vector<int> congratulationAwards;  ///< indices 9-12 (TwoXCoins ... FiveXCoins)

  static void Describe(kl::TypeBuilder<AdCoinRewards>& t) {
    t.Field("Watchvideoad", &AdCoinRewards::Watchvideoad)
        .NotNegative()
        .Field("DoubleUpCoins", &AdCoinRewards::DoubleUpCoins)
        .NotNegative()
        .Field("WatchvideoadForCharacter", &AdCoinRewards::WatchvideoadForCharacter)
        .NotNegative()
        .Field("WatchvideoadForMove", &AdCoinRewards::WatchvideoadForMove)
        .NotNegative()
        .Field("congratulationAwards", &AdCoinRewards::congratulationAwards);
  }
};

class Economy : public kl::DataAsset {
  KL_TYPE(Economy)

  static constexpr size_t kHeroes = 6;        ///< the hero screens' heroes; the first is free
  static constexpr size_t kEnvironments = 2;  ///< modes 2 and 3 (mode 1 is open)
  static constexpr size_t kAbilities = 6;
  static constexpr size_t kWheelSegments = 10;
  static constexpr size_t kCongratulationAwards = 4;

  int levelReward = 0;                   ///< coins paid when a level is completed
  std::vector<PricedItem> heroes;        ///< by the index the hero screens browse
  std::vector<PricedItem> environments;  ///< modes 2 and 3
  std::vector<PricedItem> abilities;     ///< special moves 1-6
  WheelEconomy wheel;
  AdCoinRewards adRewards;

  // The asset "Economy", or nullptr with an error log line (the file's own error, if it is
  // malformed, is logged as it loads).
  static const Economy* Get();

  // The counts of the lists, the free first hero, coins of 0 or more and a wheel that turns
  // free some time: the first value that breaks them, as "<JSON pointer>: <reason>".
  std::string Check() const override;

  static void Describe(kl::TypeBuilder<Economy>& t) {
    t.Field("levelReward", &Economy::levelReward)
        .NotNegative()
        .Field("heroes", &Economy::heroes)
        .Field("environments", &Economy::environments)
        .Field("abilities", &Economy::abilities)
        .Field("wheel", &Economy::wheel)
        .Field("adRewards", &Economy::adRewards);
  }
};

// A coin amount as the price tags write it: thousands grouped with commas ("8,000").
std::string CoinText(int coins);
