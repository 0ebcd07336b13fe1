// The economy file: the game's own loads, and a file the game cannot use is refused whole with
// its path, the JSON pointer of the faulty value and the reason; coin amounts as price tags
// write them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Economy.h"
#include "support/economy_file.h"
#include "support/test_world.h"

namespace {

TEST(Economy, TheGamesFileLoads) {
  kl::test::TestWorld world;
  const Economy* economy = Economy::Get();
  // The empty check matters because back() on an empty vector is undefined; with it, a failed load
  // prints the last logged reason.
  ASSERT_NE(economy, nullptr) << (world.ErrorLines().empty() ? "" : world.ErrorLines().back());
  EXPECT_EQ(world.ErrorLines().size(), 0u);
}

// One fault in an otherwise valid file, so the refusal can be put down to that fault. The message
// begins with its own colon because it is appended straight to the path.
struct BadEconomy {
  const char* name;
  std::function<void(nlohmann::json&)> change;  // made to the game's own file
  std::string message;                          // what follows "<file>: "
};

class BadEconomyTest : public ::testing::TestWithParam<BadEconomy> {};

TEST_P(BadEconomyTest, IsRefusedWithFilePlaceAndReason) {
  kl::test::TestWorld world;
  nlohmann::json economy = kl::test::EconomyFile::Game();
  GetParam().change(economy);
  // The changed JSON has to be in place before Economy::Get runs, and the object stays in scope
  // for the rest of the test.
  kl::test::EconomyFile file(economy);
  EXPECT_EQ(Economy::Get(), nullptr);
  // Two lines in a fixed order: first the exact fault in the file, then the general one that the
  // asset is not there.
  ASSERT_EQ(world.ErrorLines().size(), 2u);
  EXPECT_EQ(world.ErrorLines()[0], file.Path() + GetParam().message);
  EXPECT_EQ(world.ErrorLines()[1], "Economy: no data asset \"Economy\"");
}

// The rows cover wrong counts, values out of range, a wrong type and an unknown field. A missing
// array counts as 0 entries, and erase(5) drops the last of six heroes. Pointers count from 0, so
// prizes[3] is reported as /wheel/prizes/3. The names become test names, so they must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, BadEconomyTest,
    ::testing::Values(
        BadEconomy{"FiveHeroes", [](nlohmann::json& j) { j["heroes"].erase(5); },
                   ": /heroes: expected 6 entries, found 5"},
        BadEconomy{"NoEnvironments", [](nlohmann::json& j) { j.erase("environments"); },
                   ": /environments: expected 2 entries, found 0"},
        BadEconomy{"SevenAbilities",
                   [](nlohmann::json& j) { j["abilities"].push_back(j["abilities"][0]); },
                   ": /abilities: expected 6 entries, found 7"},
        BadEconomy{"ElevenSegments", [](nlohmann::json& j) { j["wheel"]["prizes"].push_back(5); },
                   ": /wheel/prizes: expected 10 entries, found 11"},
        BadEconomy{"NegativePrize", [](nlohmann::json& j) { j["wheel"]["prizes"][3] = -500; },
                   ": /wheel/prizes/3: expected 0 or more, found -500"},
        BadEconomy{"NoWait", [](nlohmann::json& j) { j["wheel"]["everyHours"] = 0; },
                   ": /wheel/everyHours: expected 1 or more, found 0"},
        BadEconomy{"PricedFirstHero", [](nlohmann::json& j) { j["heroes"][0]["price"] = 10; },
                   ": /heroes/0/price: the first hero is free, found 10"},
        BadEconomy{"NegativePrice", [](nlohmann::json& j) { j["abilities"][2]["price"] = -1; },
                   ": /abilities/2/price: expected 0 or more, found -1"},
        BadEconomy{"PriceAsText", [](nlohmann::json& j) { j["environments"][1]["price"] = "20k"; },
                   ": /environments/1/price: expected a whole number"},
        BadEconomy{"MisspeltAdReward",
                   [](nlohmann::json& j) { j["adRewards"]["DoubleUpCoin"] = 1000; },
                   ": /adRewards/DoubleUpCoin: unknown field 'DoubleUpCoin' of AdCoinRewards"},
        BadEconomy{"ThreeAwards",
                   [](nlohmann::json& j) { j["adRewards"]["congratulationAwards"].erase(3); },
                   ": /adRewards/congratulationAwards: expected 4 entries, found 3"},
        BadEconomy{"NegativeLevelReward", [](nlohmann::json& j) { j["levelReward"] = -1000; },
                   ": /levelReward: expected 0 or more, found -1000"}),
    [](const ::testing::TestParamInfo<BadEconomy>& info) { return std::string(info.param.name); });

TEST(Economy, AnUnparsableFileNamesTheLineAndColumn) {
  kl::test::TestWorld world;
  // The second comma in a row stands on the second line. The explicit std::string hands the text
  // over as it is, which a JSON value could not do since this text does not parse.
  kl::test::EconomyFile file(std::string("{\"type\": \"Economy\",\n \"levelReward\": 1000,,\n}"));
  EXPECT_EQ(Economy::Get(), nullptr);
  ASSERT_FALSE(world.ErrorLines().empty());
  // rfind with position 0 is a test for a prefix: the line number is fixed, while the column and
  // the parser's wording after it are left open.
  EXPECT_EQ(world.ErrorLines()[0].rfind(file.Path() + ": parse error at line 2, column ", 0), 0u)
      << world.ErrorLines()[0];
}

// Grouping starts at the fourth digit and the minus sign is not counted as one, so -8000 gives
// "-8,000". The last row is the largest 32-bit int.
TEST(Economy, CoinTextGroupsThousandsWithCommas) {
  struct Case {
    int coins;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {26000, "26,000"},
               {100000, "100,000"},
               {1234567, "1,234,567"},
               {-8000, "-8,000"},
               {2147483647, "2,147,483,647"}};
  for (const Case& c : cases)
    EXPECT_EQ(CoinText(c.coins), c.text) << c.coins;
}

}  // namespace
