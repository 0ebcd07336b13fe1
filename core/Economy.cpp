/*
 * Loads the coin economy asset, validates it and formats coin amounts. Check relies on two helpers
 * that return an empty string when nothing is wrong and otherwise a message that starts with the
 * place of the problem. List sizes are settled first, because the later tests index into a list.
 */
#include "core/Economy.h"

#include <memory>

#include "platform/log.h"

KL_REGISTER(Economy);

namespace {

std::string Counted(const char* place, size_t size, size_t wanted) {
  if (size == wanted) return {};
  return std::string(place) + ": expected " + std::to_string(wanted) + " entries, found " +
         std::to_string(size);
}

// The first negative amount of `coins`, placed under `place`.
std::string FirstNegative(const std::string& place, const std::vector<int>& coins) {
  for (size_t i = 0; i < coins.size(); ++i) {
    if (coins[i] < 0) {
      return place + "/" + std::to_string(i) + ": expected 0 or more, found " +
             std::to_string(coins[i]);
    }
  }
  return {};
}

}  // namespace

const Economy* Economy::Get() {
  std::shared_ptr<Economy> economy = kl::Resources::Load<Economy>("Economy");
  if (!economy) kl::Log::Error("Economy: no data asset \"Economy\"");
  return economy.get();
}

std::string Economy::Check() const {
  // All seven texts are built before the loop starts; their order only decides which problem is
  // reported, with wrong counts ahead of negative amounts.
  for (const std::string& problem :
       {Counted("/heroes", heroes.size(), kHeroes),
        Counted("/environments", environments.size(), kEnvironments),
        Counted("/abilities", abilities.size(), kAbilities),
        Counted("/wheel/prizes", wheel.prizes.size(), kWheelSegments),
        Counted("/adRewards/congratulationAwards", adRewards.congratulationAwards.size(),
                kCongratulationAwards),
        FirstNegative("/wheel/prizes", wheel.prizes),
        FirstNegative("/adRewards/congratulationAwards", adRewards.congratulationAwards)}) {
    if (!problem.empty()) return problem;
  }
  // Index 0 exists here because the loop has already returned if the list did not hold kHeroes
  // entries.
  if (heroes[0].price != 0) {
    return "/heroes/0/price: the first hero is free, found " + std::to_string(heroes[0].price);
  }
  if (wheel.everyHours <= 0) {
    return "/wheel/everyHours: expected 1 or more, found " + std::to_string(wheel.everyHours);
  }
  return {};
}

std::string CoinText(int coins) {
  // Widened before negating, since the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(coins < 0 ? -static_cast<long long>(coins) : coins);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: "12500" gets it at i
    // = 2, giving "12,500". The test for i > 0 keeps "500" from becoming ",500".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return coins < 0 ? "-" + text : text;
}
