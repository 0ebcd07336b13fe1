// The abilities screen: abilities unlocked by the level counters with the congratulation shown
// once per ability, purchases at exactly the price and one coin short, and the lock / button
// pair that always shows exactly one of the two.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "frontend/AnimationAbility.h"
#include "platform/prefs.h"
#include "support/menu_stand.h"
#include "support/test_world.h"

namespace {

using kl::GameObject;

// Sets level counters and coins in the preferences, opens the abilities screen on stand-alone
// objects, and compares what it shows with the stored unlock flags. Most checks go through
// Shown(), which tests the lock, the button and the flag of each ability against one another
// before returning the visible ones. Index k in this table and in the screen's lists means ability
// k + 1, so all of them must keep the same order.
const char* const kKeys[] = {PrefKeys::unlockanimation1, PrefKeys::unlockanimation2,
                             PrefKeys::unlockanimation3, PrefKeys::unlockanimation4,
                             PrefKeys::unlockanimation5, PrefKeys::unlockanimation6};

class AbilitiesTest : public ::testing::Test {
 protected:
  // The holder stays inactive until its lists and panel are filled, so the screen doesn't start
  // running with missing references. Counters that should count from the first frame must be set
  // before this call.
  void Open() {
    GameObject* holder = GameObject::Create("Abilities");
    holder->SetActive(false);
    screen = holder->AddComponent<AnimationAbility>();
    for (int k = 1; k <= 6; ++k) {
      screen->Abilitieslockbtn.emplace_back(GameObject::Create("Lock" + std::to_string(k)));
      screen->AbilitiesTouchScreenbtn.emplace_back(GameObject::Create("Move" + std::to_string(k)));
    }
    GameObject* panel = GameObject::Create("NotEnoughCoins");
    panel->SetActive(false);
    screen->abilityenoughtcoinspanel = panel;
    holder->SetActive(true);
    world.Frames(1);
  }
  // The abilities (1-6) whose button shows; fails when a lock and its button disagree or the key
  // says otherwise.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (size_t k = 0; k < 6; ++k) {
      bool button = screen->AbilitiesTouchScreenbtn[k]->ActiveSelf();
      // The two states must differ, so both showing and both hidden fail alike. These are EXPECTs
      // because a gtest ASSERT can't be used in a function that returns a value.
      EXPECT_NE(button, screen->Abilitieslockbtn[k]->ActiveSelf()) << "ability " << k + 1;
      EXPECT_EQ(button, IsFlagSet(kKeys[k])) << "ability " << k + 1;
      if (button) out.push_back(static_cast<int>(k) + 1);
    }
    return out;
  }

  kl::test::TestWorld world;
  // Declared after the world, so it is built after it and destroyed before it.
  kl::test::MenuStand stand;
  AnimationAbility* screen = nullptr;
};

// One row of counters with the abilities they should unlock, listed in ascending order as Shown()
// returns them.
struct Progress {
  int mode1, mode2, mode3;  // unlocklevel, unlocklevelMode2, unlocklevelMode3
  std::vector<int> unlocked;
};

// gtest finds this by argument lookup and uses it to name a failing row, so it has to stay in the
// same namespace as Progress.
void PrintTo(const Progress& p, std::ostream* os) {
  *os << "levels " << p.mode1 << "/" << p.mode2 << "/" << p.mode3;
}

class AbilityProgressTest : public AbilitiesTest, public ::testing::WithParamInterface<Progress> {};

TEST_P(AbilityProgressTest, TheLevelCountersUnlockAbilitiesAtTheirThresholds) {
  const Progress& c = GetParam();
  kl::Prefs::SetInt(PrefKeys::unlocklevel, c.mode1);
  kl::Prefs::SetInt(PrefKeys::unlocklevelMode2, c.mode2);
  kl::Prefs::SetInt(PrefKeys::unlocklevelMode3, c.mode3);
  Open();
  world.Frames(1);
  EXPECT_EQ(Shown(), c.unlocked);
}

// Rows sit on both sides of the thresholds. The first counter gives nothing at 1 and ability 1 at
// 2, and going from 16 to 17 adds ability 6. The second gives ability 3 at 22 but not at 21.
// Raising the last two together from 24/44 to 25/45 adds abilities 4 and 6.
INSTANTIATE_TEST_SUITE_P(Thresholds, AbilityProgressTest,
                         ::testing::Values(Progress{1, 0, 0, {}}, Progress{2, 20, 40, {1}},
                                           Progress{3, 22, 40, {1, 3}}, Progress{4, 21, 41, {1}},
                                           Progress{0, 25, 45, {3, 4, 5, 6}},
                                           Progress{0, 24, 44, {3, 5}},
                                           Progress{16, 20, 40, {1, 2, 3, 4, 5}},
                                           Progress{17, 20, 40, {1, 2, 3, 4, 5, 6}}));

TEST_F(AbilitiesTest, EachAbilitysCongratulationOpensOnceAndNeverForACoinPurchase) {
  // The stand may have no such panel. The stored flags are checked either way, the panel itself
  // only when it is there.
  GameObject* congrats = stand.Panel("Animationcongratulationpanel");
  Open();
  EXPECT_TRUE(Shown().empty());

  // Exactly the price of ability 4. Buying sets its unlock flag but must leave its congratulation
  // flag unset.
  kl::Prefs::SetInt(PrefKeys::coins, 24000);
  screen->buyanimation4();
  world.Frames(1);
  EXPECT_EQ(Shown(), std::vector<int>{4});
  EXPECT_FALSE(IsFlagSet(PrefKeys::congratspanel4));

  kl::Prefs::SetInt(PrefKeys::unlocklevel, 2);
  world.Frames(1);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 4}));
  EXPECT_TRUE(IsFlagSet(PrefKeys::congratspanel1));
  if (congrats) {
    EXPECT_TRUE(congrats->ActiveSelf());
    congrats->SetActive(false);
    world.Frames(3);
    EXPECT_FALSE(congrats->ActiveSelf()) << "the next frames do not reopen it";
  }

  // Level 11 reaches abilities 2, 3 and 4 in one frame. Ability 4 is already owned, yet its
  // congratulation is only now due.
  kl::Prefs::SetInt(PrefKeys::unlocklevel, 11);
  world.Frames(1);
  EXPECT_TRUE(IsFlagSet(PrefKeys::congratspanel4)) << "bought earlier, reached now: shown once";
  if (congrats) {
    EXPECT_TRUE(congrats->ActiveSelf());
  }
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(AbilitiesTest, AnAbilityIsBoughtAtExactlyItsPriceAndNotOneCoinShort) {
  struct Case {
    std::function<void(AnimationAbility&)> buy;
    int ability;
    int price;
  } cases[] = {
      {&AnimationAbility::buyanimation1, 1, 6000},  {&AnimationAbility::buyanimation2, 2, 12000},
      {&AnimationAbility::buyanimation3, 3, 18000}, {&AnimationAbility::buyanimation4, 4, 24000},
      {&AnimationAbility::buyanimation5, 5, 30000}, {&AnimationAbility::buyanimation6, 6, 32000}};
  Open();
  // Abilities are bought in ascending order, so this list always matches the order of Shown(). No
  // frame runs between a purchase and its check: the buttons must change within the call.
  std::vector<int> owned;
  for (const Case& c : cases) {
    SCOPED_TRACE("ability " + std::to_string(c.ability));
    kl::Prefs::SetInt(PrefKeys::coins, c.price - 1);
    c.buy(*screen);
    EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), c.price - 1);
    EXPECT_EQ(Shown(), owned);
    EXPECT_TRUE(screen->abilityenoughtcoinspanel->ActiveSelf());
    // Hidden by hand, so that the check after the paid purchase shows the panel was not opened
    // again.
    screen->abilityenoughtcoinspanel->SetActive(false);

    kl::Prefs::SetInt(PrefKeys::coins, c.price);
    c.buy(*screen);
    owned.push_back(c.ability);
    EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
    EXPECT_EQ(Shown(), owned);
    EXPECT_FALSE(screen->abilityenoughtcoinspanel->ActiveSelf());

    // Refilled to the full price so that a second charge would be affordable and would show in the
    // balance.
    kl::Prefs::SetInt(PrefKeys::coins, c.price);
    c.buy(*screen);
    EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), c.price) << "an owned ability costs nothing";
  }
}

TEST_F(AbilitiesTest, TheTopBarShowsTheCoinBalanceEachFrame) {
  kl::Text* coins = stand.CoinText();
  if (!coins) GTEST_SKIP() << "the menu declares no coin text";
  Open();
  // Set after the screen has opened, so the text is right only if a later frame refreshes it.
  kl::Prefs::SetInt(PrefKeys::coins, 1234);
  world.Frames(1);
  EXPECT_EQ(coins->text, "1234");
}

}  // namespace
