// The hero stage and its two reduced variants: browsing, prices, buying at exactly the price and
// one coin short, prices that follow the economy file, the watch-ad grant that lasts one visit, and
// choosing the hero to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/GlobalPlayerData.h"
#include "core/PrefKeys.h"
#include "frontend/CharacterSelectionController.h"
#include "frontend/CharacterSelectionController1.h"
#include "frontend/Playerselection.h"
#include "platform/call.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/ad_screen.h"
#include "support/economy_file.h"
#include "support/test_world.h"

namespace {

using kl::GameObject;

// The active state is set explicitly even when true, so an object starts in a known state whatever
// its creation default is.
GameObject* Make(const std::string& name, bool active = true) {
  GameObject* o = GameObject::Create(name);
  o->SetActive(active);
  return o;
}

// Builds a stage of type T on an inactive holder, wires its fields, then activates it.
template <class T>
T* BuildStage(bool activate = true) {
  // The holder stays off until the end so that start-up code in the stage finds its models,
  // buttons and price tag already assigned.
  GameObject* holder = Make("Stage", false);
  T* stage = holder->AddComponent<T>();
  // The models start hidden, so whatever ShownModel later finds was switched on by the stage
  // itself.
  for (int i = 0; i < 6; ++i)
    stage->Players.emplace_back(Make("Model" + std::to_string(i), false));
  stage->perviousBtn = Make("Previous");
  stage->nextBtn = Make("Next");
  stage->buyBtn = Make("Buy");
  stage->Selectbtn = Make("Choose");
  stage->PlayerPrice = Make("PriceTag");
  // This has to be a compile-time choice: the branch is discarded for the other stage types, which
  // then need not have the members it names.
  if constexpr (std::is_same_v<T, CharacterSelectionController1>) {
    stage->ViewAdBtn = Make("WatchAd");
    stage->UnoughCoinsPanel = Make("NotEnoughCoins", false);
    stage->Price = Make("PriceText")->template AddComponent<kl::Text>();
    // Prefab names count from 1 while the list counts from 0, so PlayerPrefab[3] is "Hero4".
    for (int i = 1; i <= 6; ++i)
      stage->PlayerPrefab.push_back(kl::Resources::Load<kl::Prefab>("Hero" + std::to_string(i)));
  }
  if (activate) holder->SetActive(true);
  return stage;
}

// The reference is followed without a null check, so it must have been wired by BuildStage.
bool On(const kl::Ref<GameObject>& o) {
  return o->ActiveSelf();
}

// Which model is shown, or -1 when not exactly one is.
template <class T>
int ShownModel(T* stage) {
  int shown = -1;
  for (size_t i = 0; i < stage->Players.size(); ++i) {
    if (!On(stage->Players[i])) continue;
    // A second active model ends the search at once: with models 1 and 4 on, shown is 1 when index
    // 4 is met and the result is -1.
    if (shown >= 0) return -1;
    shown = static_cast<int>(i);
  }
  return shown;
}

// Members are built in declaration order: the world comes first, then the ad screen that takes it,
// then the stage, which is already active when a test body starts. They are destroyed in reverse,
// so the world outlives the ad screen.
class HeroStageTest : public ::testing::Test {
 protected:
  // Whether the stage offers the hero on display as locked (buy, ad, price shown; choose hidden)
  // or as choosable (the reverse). Fails when the buttons disagree with each other.
  bool OffersLocked() {
    // The buy button decides the answer and the other three are compared with it. The checks are
    // non-fatal, so a value is returned even when they disagree.
    bool locked = On(stage->buyBtn);
    EXPECT_EQ(On(stage->ViewAdBtn), locked);
    EXPECT_EQ(On(stage->PlayerPrice), locked);
    EXPECT_EQ(On(stage->Selectbtn), !locked);
    return locked;
  }
  // Only steps forward, so nothing happens when the hero on display is already c or later. c must
  // not exceed 5: NextCar stops at the last hero, and the loop would never end.
  void ShowHero(int c) {
    while (stage->currentplayer < c)
      stage->NextCar();
  }

  kl::test::TestWorld world;
  kl::test::AdScreen ads{world};
  CharacterSelectionController1* stage = BuildStage<CharacterSelectionController1>();
};

TEST_F(HeroStageTest, AFreshInstallOffersTheFirstHeroWithoutAPurchase) {
  world.Frames(1);
  EXPECT_EQ(CharacterSelectionController1::Instance->Get(), stage);
  EXPECT_EQ(ShownModel(stage), 0);
  EXPECT_FALSE(OffersLocked());
  // The first hero can be chosen while its key is still unset, so on this stage ownership of hero
  // 0 does not depend on the key. The reduced stages differ in this.
  EXPECT_FALSE(IsFlagSet(PrefKeys::UnlockPlayer1));
}

TEST_F(HeroStageTest, BrowsingShowsEachHerosPriceAndMakesItThePlayTemplate) {
  // Hero 0 has no entry here, hence the index c - 1: hero 1 reads prices[0], "8,000".
  const char* prices[] = {"8,000", "14,000", "18,000", "22,000", "26,000"};
  for (int c = 1; c <= 5; ++c) {
    stage->NextCar();
    EXPECT_EQ(stage->currentplayer, c);
    EXPECT_EQ(ShownModel(stage), c);
    EXPECT_EQ(stage->Price->text, prices[c - 1]);
    EXPECT_TRUE(OffersLocked()) << "hero " << c << " is not owned";
    // Browsing alone sets the template, even for a hero that is still locked; neither SelectPlayer
    // nor a purchase is involved.
    EXPECT_EQ(GlobalPlayerData::Player1Prefab->get(), stage->PlayerPrefab[c].get());
    EXPECT_TRUE(On(stage->perviousBtn));
  }
  EXPECT_TRUE(On(stage->nextBtn)) << "the button goes only when pressed at the end";
  // This is the sixth press on six heroes. It moves nothing and only hides the button, which the
  // first step back brings up again.
  stage->NextCar();
  EXPECT_FALSE(On(stage->nextBtn));
  EXPECT_EQ(stage->currentplayer, 5);
  EXPECT_EQ(ShownModel(stage), 5);

  // The counter is not used inside the loop; it just gives five steps, from hero 5 back to hero 0.
  for (int c = 4; c >= 0; --c)
    stage->PerviousCar();
  EXPECT_TRUE(On(stage->nextBtn));
  EXPECT_FALSE(OffersLocked());
  EXPECT_EQ(GlobalPlayerData::Player1Prefab->get(), stage->PlayerPrefab[0].get());
  stage->PerviousCar();
  EXPECT_FALSE(On(stage->perviousBtn));
  EXPECT_EQ(stage->currentplayer, 0);
}

TEST_F(HeroStageTest, AHeroIsBoughtAtExactlyItsPriceAndNotOneCoinShort) {
  struct Case {
    int hero;
    const char* key;
    int price;
  } cases[] = {{1, PrefKeys::UnlockPlayer2, 8000},
               {2, PrefKeys::UnlockPlayer3, 14000},
               {3, PrefKeys::UnlockPlayer4, 18000},
               {4, PrefKeys::UnlockPlayer5, 22000},
               {5, PrefKeys::UnlockPlayer6, 26000}};
  // All cases share one stage and one store. They must stay in ascending order because ShowHero
  // cannot go back, and each turn overwrites the coins so that nothing carries over from the last.
  for (const Case& c : cases) {
    SCOPED_TRACE("hero " + std::to_string(c.hero));
    ShowHero(c.hero);
    // Banners are put up first; otherwise the empty list expected after the refused purchase would
    // prove nothing.
    ads.ShowOnly({"banner", "rect-banner"});
    kl::Prefs::SetInt(PrefKeys::coins, c.price - 1);
    stage->BuyPlayer();
    EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), c.price - 1);
    EXPECT_FALSE(IsFlagSet(c.key));
    EXPECT_TRUE(OffersLocked());
    EXPECT_TRUE(On(stage->UnoughCoinsPanel));
    EXPECT_EQ(ads.Seen(), std::vector<std::string>{}) << "every banner hidden";

    // The panel is closed by hand so that the last check of the turn shows the successful purchase
    // does not open it.
    stage->UnoughCoinsPanel->SetActive(false);
    kl::Prefs::SetInt(PrefKeys::coins, c.price);
    stage->BuyPlayer();
    EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
    EXPECT_TRUE(IsFlagSet(c.key));
    EXPECT_FALSE(OffersLocked());
    EXPECT_FALSE(On(stage->UnoughCoinsPanel));
  }
}

TEST_F(HeroStageTest, ThePriceTagAndTheChargeFollowTheEconomyFile) {
  // The fixture has already activated the stage by now, so the new price can only appear if it is
  // read after activation. The file object is kept until the end because BuyPlayer is checked
  // against the same price.
  nlohmann::json economy = kl::test::EconomyFile::Game();
  economy["heroes"][3]["price"] = 1234567;
  kl::test::EconomyFile file(economy);
  ShowHero(3);
  EXPECT_EQ(stage->Price->text, "1,234,567");
  kl::Prefs::SetInt(PrefKeys::coins, 1234566);
  stage->BuyPlayer();
  EXPECT_FALSE(IsFlagSet(PrefKeys::UnlockPlayer4)) << "the game's price of 18,000 is not charged";
  // The balance is deliberately above the price to show that the price is subtracted and not the
  // whole balance taken: 1234600 - 1234567 = 33.
  kl::Prefs::SetInt(PrefKeys::coins, 1234600);
  stage->BuyPlayer();
  EXPECT_TRUE(IsFlagSet(PrefKeys::UnlockPlayer4));
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 33);
}

TEST_F(HeroStageTest, WithoutAReadableEconomyNothingIsSoldAndTheFileIsNamed) {
  // The text is valid JSON, but its hero list is empty where six entries are required, so it is
  // the content check that rejects it.
  kl::test::EconomyFile file(std::string(R"({"type": "Economy", "heroes": []})"));
  ShowHero(1);
  // This is more than any price in the game, so the refusal cannot come from a lack of coins. That
  // is also why the not-enough-coins panel must stay closed.
  kl::Prefs::SetInt(PrefKeys::coins, 100000);
  stage->BuyPlayer();
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 100000);
  EXPECT_FALSE(IsFlagSet(PrefKeys::UnlockPlayer2));
  EXPECT_FALSE(On(stage->UnoughCoinsPanel));
  auto errors = world.ErrorLines();
  EXPECT_NE(std::find(errors.begin(), errors.end(),
                      file.Path() + ": /heroes: expected 6 entries, found 0"),
            errors.end());
}

TEST_F(HeroStageTest, ALockedHeroLeftOnDisplayIsStillLockedOnReturn) {
  ShowHero(2);
  stage->gameObject().SetActive(false);
  // The models are separate objects and do not go off with the stage. Hiding this one by hand
  // means that it can be shown again only by the stage's own activation.
  stage->Players[2]->SetActive(false);
  stage->gameObject().SetActive(true);
  EXPECT_EQ(stage->currentplayer, 2);
  EXPECT_EQ(ShownModel(stage), 2);
  EXPECT_TRUE(OffersLocked());
}

TEST_F(HeroStageTest, TheWatchedAdLetsTheHeroBeChosenForThisVisitOnly) {
  world.Frames(1);  // the stage has started before the ad holds the game
  ShowHero(3);
  // The ad watched to the end switches the stage's buttons for the hero on display.
  auto earn = [&] {
    stage->WatchAdToUseOnce();
    EXPECT_EQ(AdsManager::Instance()->rewardType, 8);
    // The wait uses Seconds because the ad holds the game while it is on screen; it must run past
    // the ad's end for the reward to arrive.
    world.Seconds(5.1);
    EXPECT_FALSE(OffersLocked()) << "chosen this time without buying";
  };
  earn();
  // One step forward and one back end on hero 3 again, so the locked state is checked on the same
  // hero that had the grant.
  stage->NextCar();
  stage->PerviousCar();
  EXPECT_TRUE(OffersLocked()) << "browsing away and back ends the grant";

  earn();
  stage->gameObject().SetActive(false);
  stage->gameObject().SetActive(true);
  EXPECT_TRUE(OffersLocked()) << "leaving the stage ends the grant";
  // Two ads have been watched by now and neither wrote the ownership key.
  EXPECT_FALSE(IsFlagSet(PrefKeys::UnlockPlayer4));
}

TEST_F(HeroStageTest, ChoosingAHeroMakesItThePlayTemplate) {
  auto hero = kl::Resources::Load<kl::Prefab>("Hero4");
  stage->SelectPlayer(hero);
  EXPECT_EQ(GlobalPlayerData::Player1Prefab->get(), hero.get());

  // The same method is reached by name with a string argument, and the string selects the prefab.
  kl::Call{stage->Id(), "SelectPlayer", std::string("Hero6")}.Run();
  ASSERT_TRUE(*GlobalPlayerData::Player1Prefab);
  EXPECT_EQ((*GlobalPlayerData::Player1Prefab)->Name(), "Hero6");
  // An unknown name must leave the earlier choice in place and log exactly one error.
  kl::Call{stage->Id(), "SelectPlayer", std::string("NoSuchHero")}.Run();
  EXPECT_EQ((*GlobalPlayerData::Player1Prefab)->Name(), "Hero6");
  EXPECT_EQ(world.ErrorLines().size(), 1u);
}

// The two reduced screens behave alike: both are checked against the same expectations.
template <class T>
class ReducedStageTest : public ::testing::Test {
 protected:
  kl::test::TestWorld world;
  kl::test::AdScreen ads{world};
};
using ReducedStages = ::testing::Types<CharacterSelectionController, Playerselection>;
TYPED_TEST_SUITE(ReducedStageTest, ReducedStages);

TYPED_TEST(ReducedStageTest, OpensOnTheStoredHeroAndNeedsOwnershipForEveryHero) {
  // Both keys are stored before the stage is built because it reads them on opening. The index
  // counts from 0 and the keys from 1, so stored hero 2 is owned through UnlockPlayer3.
  kl::Prefs::SetInt(PrefKeys::LastSelectedPlayer, 2);
  SetFlag(PrefKeys::UnlockPlayer3);
  TypeParam* stage = BuildStage<TypeParam>();
  this->world.Frames(1);
  EXPECT_EQ(TypeParam::Instance->Get(), stage);
  EXPECT_EQ(stage->currentplayer, 2);
  EXPECT_TRUE(On(stage->Players[2]));
  EXPECT_TRUE(On(stage->Selectbtn));

  stage->PerviousCar();
  stage->PerviousCar();
  EXPECT_EQ(ShownModel(stage), 0);
  EXPECT_TRUE(On(stage->Selectbtn)) << "browsing does not refresh the buttons";
  stage->CheckUnlockPlayer();
  EXPECT_FALSE(On(stage->Selectbtn)) << "hero 0 needs its key too";
  EXPECT_TRUE(On(stage->buyBtn));
  EXPECT_FALSE(*GlobalPlayerData::Player1Prefab) << "browsing sets no play template";

  // This test stores no coins, yet the purchase of hero 0 goes through and sets its key.
  stage->BuyPlayer();
  EXPECT_TRUE(IsFlagSet(PrefKeys::UnlockPlayer1));
  EXPECT_TRUE(On(stage->Selectbtn));
}

TYPED_TEST(ReducedStageTest, TooFewCoinsOnlyShowsTheBuyButtonsAgain) {
  TypeParam* stage = BuildStage<TypeParam>();
  this->world.Frames(1);
  // Hero 1 costs 8000, so the two balances below are one coin short and exactly enough.
  stage->NextCar();
  kl::Prefs::SetInt(PrefKeys::coins, 7999);
  this->ads.ShowOnly({"banner"});
  stage->BuyPlayer();
  // Browsing does not refresh the buttons on these screens, so their state here comes from opening
  // the stage or from BuyPlayer.
  EXPECT_TRUE(On(stage->buyBtn));
  EXPECT_TRUE(On(stage->PlayerPrice));
  EXPECT_FALSE(On(stage->Selectbtn));
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 7999);
  EXPECT_EQ(this->ads.Seen(), std::vector<std::string>{"+banner"}) << "the banners stay";
  kl::Prefs::SetInt(PrefKeys::coins, 8000);
  stage->BuyPlayer();
  EXPECT_TRUE(IsFlagSet(PrefKeys::UnlockPlayer2));
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
}

}  // namespace
