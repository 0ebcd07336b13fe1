// The receiving side of the hero: hits ignored, blocked, staggering or knocking down, the lethal
// hit, and the game-over flow with its timings and the skip-button rule.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "frontend/MainMenu.h"
#include "level/EnemyManager.h"
#include "platform/prefs.h"
#include "player/hero_fixture.h"
#include "player/input/InputManager.h"
#include "player/ui/UIManager.h"
#include "support/ad_screen.h"
#include "support/test_world.h"

namespace {

using hero_test::Hero;

// The attacker stands at x = -1: the hero faces it when facing Right.
const std::string kAttacker =
    R"(, {"name": "Thug", "position": [-1, 0, 0]}, {"name": "Behind", "position": [1, 0, 0]})";

class HeroHitTest : public ::testing::Test {
 protected:
  // The attacker objects are part of each scene, so extra and fields hold only what a test adds,
  // beginning with a comma. Hero and health are looked up again, because a test may load more than
  // once.
  void Load(const std::string& extra = "", const std::string& fields = "") {
    world.LoadSceneJson(hero_test::HeroScene(kAttacker + extra, fields));
    world.Seconds(1);
    hero = Hero::Find();
    hero.combat->currentDirection = DIRECTION::Right;
    health = hero.object->GetComponent<HealthSystem>();
  }
  // The name has to belong to an object in the loaded scene, so call this after Load. Where that
  // object stands decides whether the blow comes from the front. The default 10 points take full
  // health from 100 to 90.
  DamageObject Blow(const char* from = "Thug", int damage = 10) {
    DamageObject d(damage, kl::GameObject::Find(from));
    d.hitSFX = "Hit1";
    return d;
  }
  kl::test::TestWorld world;
  kl::test::AdScreen adScreen{world};
  Hero hero;
  HealthSystem* health = nullptr;
};

TEST_F(HeroHitTest, HitsWithinTheThresholdOrInProtectedStatesAreIgnored) {
  Load();
  hero.combat->Hit(Blow());
  EXPECT_EQ(health->CurrentHp, 90);
  // Health stays at 90 and does not drop to 80, because the second blow comes too soon after the
  // first.
  world.Seconds(0.1);
  hero.combat->Hit(Blow());
  EXPECT_EQ(health->CurrentHp, 90) << "0.1 s after the last taken hit";
  for (UNITSTATE s : {UNITSTATE::KNOCKDOWN, UNITSTATE::STANDUP, UNITSTATE::PICKUPITEM,
                      UNITSTATE::USEWEAPON, UNITSTATE::DEATH}) {
    // Half a second clears the threshold, so only the state can be the reason for ignoring the
    // blow. The state is set after the wait, with no frame in between that could change it.
    world.Seconds(0.5);
    hero.state->SetState(s);
    float last = hero.combat->LastHitTime;
    hero.combat->Hit(Blow());
    EXPECT_EQ(health->CurrentHp, 90) << static_cast<int>(s);
    // An ignored blow must not move the time of the last hit, or a stream of ignored blows would
    // keep extending the protection.
    EXPECT_EQ(hero.combat->LastHitTime, last);
    EXPECT_EQ(hero.State(), s);
  }
}

TEST_F(HeroHitTest, TheGuardBlocksAttacksFromTheFrontOnly) {
  struct Case {
    const char* from;
    bool override_;
    bool blockBehind;
    bool blocked;
  };
  // The thug is in front and the other object behind. Blocking from behind needs the extra
  // setting, and DefenceOverride beats the guard even from the front.
  for (const Case& c : {Case{"Thug", false, false, true}, Case{"Behind", false, false, false},
                        Case{"Behind", false, true, true}, Case{"Thug", true, false, false}}) {
    Load("", c.blockBehind ? R"(, "blockAttacksFromBehind": true)" : "");
    // The defend button is not held, so running a frame here would drop the guard; the blow
    // follows at once.
    hero.state->SetState(UNITSTATE::DEFEND);
    DamageObject d = Blow(c.from);
    d.DefenceOverride = c.override_;
    hero.combat->Hit(d);
    EXPECT_EQ(health->CurrentHp, c.blocked ? 100 : 90) << c.from << c.override_ << c.blockBehind;
    // A blocked blow does not count towards the knockdown either, so guarding cannot build up to a
    // fall.
    EXPECT_EQ(hero.combat->hitKnockDownCount, c.blocked ? 0 : 1);
    EXPECT_EQ(hero.State(), c.blocked ? UNITSTATE::DEFEND : UNITSTATE::HIT);
  }
}

TEST_F(HeroHitTest, ABlockedHitPushesTheHeroAwayFromTheAttacker) {
  Load();
  // The bridge has a facing of its own, separate from the combat one that Load sets, so both are
  // made to point at the attacker.
  hero.bridge->currentDirection = DIRECTION::Right;
  hero.state->SetState(UNITSTATE::DEFEND);
  float x = hero.Position().x;
  hero.combat->Hit(Blow());
  world.Seconds(0.3);
  EXPECT_GT(hero.Position().x, x + 0.05f) << "pushed backward, away from the thug at -X";
}

TEST_F(HeroHitTest, TheThirdHitWithinTwoSecondsKnocksTheHeroDown) {
  Load();
  struct Step {
    double waitBefore;
    int count;
    UNITSTATE state;
  };
  // The count goes 1, 2, and the third hit knocks down and resets it to 0. After the recovery a
  // hit counts as 1 again, and since the last one comes more than two seconds later, it also
  // counts as 1 and not 2.
  for (const Step& s : {Step{0, 1, UNITSTATE::HIT}, Step{1.0, 2, UNITSTATE::HIT},
                        Step{1.0, 0, UNITSTATE::KNOCKDOWN}, Step{5.0, 1, UNITSTATE::HIT},
                        Step{2.5, 1, UNITSTATE::HIT}}) {
    world.Seconds(s.waitBefore);
    // A hit is only given to an idle hero, so the real gap can be longer than waitBefore when a
    // reaction is still playing.
    ASSERT_TRUE(world.RunUntil([&] { return hero.State() == UNITSTATE::IDLE; }, 5));
    // One point each, so five hits cannot kill the hero and start the death flow instead.
    hero.combat->Hit(Blow("Thug", 1));
    EXPECT_EQ(hero.combat->hitKnockDownCount, s.count);
    EXPECT_EQ(hero.State(), s.state);
  }
}

TEST_F(HeroHitTest, AKnockdownLaunchesAwayFromTheAttackerThenTheHeroStandsUp) {
  Load();
  DamageObject d = Blow();
  // The flag knocks down on the first blow, with no need for the count to reach three.
  d.knockDown = true;
  float x = hero.Position().x;
  hero.combat->Hit(d);
  EXPECT_EQ(hero.State(), UNITSTATE::KNOCKDOWN);
  EXPECT_TRUE(world.RunUntil([&] { return hero.Position().y > 0.3f; }, 1)) << "launched";
  ASSERT_TRUE(world.RunUntil([&] { return hero.State() == UNITSTATE::STANDUP; }, 5));
  // The thug stands at x = -1, so away from it is +X; the hero still faces it, which means that it
  // flies backwards.
  EXPECT_GT(hero.Position().x, x + 0.5f) << "flew away from the thug";
  EXPECT_EQ(hero.combat->currentDirection, DIRECTION::Right) << "faces the attacker";
  hero.combat->Hit(Blow());
  EXPECT_EQ(health->CurrentHp, 90) << "cannot be hit while standing up";
  world.Seconds(0.85);
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE);
}

TEST_F(HeroHitTest, AnyHitTakenInTheAirKnocksDown) {
  Load();
  // The hero is really lifted to y = 2 as well as put in the jumping state, so position and state
  // agree.
  hero.object->transform().SetPosition({0, 2, 0});
  hero.state->SetState(UNITSTATE::JUMPING);
  hero.combat->Hit(Blow());
  EXPECT_EQ(hero.State(), UNITSTATE::KNOCKDOWN);
  // The first hit of a chain on the ground would leave 1 here; the knockdown in the air leaves
  // nothing counted.
  EXPECT_EQ(hero.combat->hitKnockDownCount, 0);
}

TEST_F(HeroHitTest, TheLethalHitStartsTheDeathFlowInsteadOfAReaction) {
  Load(R"(, {"name": "Enemy1"})");
  *EnemyManager::enemyList = {kl::Ref<kl::GameObject>(kl::GameObject::Find("Enemy1"))};
  // Equal to the damage, so health lands exactly on zero and that already has to count as lethal.
  health->CurrentHp = 10;
  hero.combat->Hit(Blow());
  EXPECT_TRUE(hero.combat->isDead);
  EXPECT_TRUE(hero.movement->isDead);
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE) << "no stagger, no knockdown";
  EXPECT_TRUE(EnemyManager::enemyList->empty()) << "the enemy registry heard of it";
  // Sent through the same event as a player's press, so it shows that the dead hero refuses the
  // action itself.
  InputManager::CombatInputEvent(INPUTACTION::PUNCH);
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE) << "a dead hero takes no action";
}

// The game-over flow: the screen manager, the menu's level-fail image and skip button.
const std::string kResultScreens = R"(,
  {"name": "UI", "components": [{"type": "UIManager", "UIMenus": [
     {"UI_Name": "GameOver", "UI_Gameobject": 21}, {"UI_Name": "HUD", "UI_Gameobject": 22}]}],
   "children": [{"name": "GameOver", "id": 21}, {"name": "HUD", "id": 22}]},
  {"name": "Menu", "components": [{"type": "MainMenu", "levelfailimage": 23, "Skipbtn": 24}],
   "children": [{"name": "LevelFail", "id": 23, "active": false},
                {"name": "Skip", "id": 24, "active": false}]})";

TEST_F(HeroHitTest, GameOverShowsTheFailImageAtTwoTheAdAtThreeAndAHalfAndTheScreenAtFive) {
  Load(kResultScreens);
  UIManager* ui = UIManager::instance->Get();
  // Puts another screen up first, so that its being hidden at the end can be observed.
  ui->ShowMenu("HUD", false);
  MainMenu* menu = MainMenu::instance->Get();
  // A banner is shown beforehand, so the list below starts with one entry and the later exchange
  // for the rectangular banner is visible.
  AdsManager::Instance()->ShowBannerTop();
  health->CurrentHp = 1;
  hero.combat->Hit(Blow());
  // The checks fall just before and just after each step: 1.95 and 2.05 s, 3.45 and 3.55 s, 4.95
  // and 5.05 s. Each wait adds to the ones before it, so changing one shifts all that follow.
  world.GameSeconds(1.95);
  EXPECT_FALSE(menu->levelfailimage->ActiveSelf());
  world.GameSeconds(0.1);
  EXPECT_TRUE(menu->levelfailimage->ActiveSelf());
  EXPECT_EQ(adScreen.Seen(), std::vector<std::string>{"+banner"});
  world.GameSeconds(1.4);
  EXPECT_EQ(adScreen.Seen(), std::vector<std::string>{"+banner"});
  world.GameSeconds(0.1);
  EXPECT_EQ(adScreen.Seen(), (std::vector<std::string>{"interstitial", "+banner"}));
  world.GameSeconds(1.4);
  EXPECT_FALSE(ui->Screen("GameOver")->ActiveSelf());
  world.GameSeconds(0.1);
  EXPECT_TRUE(ui->Screen("GameOver")->ActiveSelf());
  EXPECT_FALSE(ui->Screen("HUD")->ActiveSelf()) << "every other screen is hidden";
  EXPECT_FALSE(menu->levelfailimage->ActiveSelf());
  EXPECT_EQ(adScreen.Seen(), (std::vector<std::string>{"interstitial", "+rect-banner"}));
}

TEST_F(HeroHitTest, TheSkipButtonShowsOnlyWhenTheHighestUnlockedLevelWasFailed) {
  struct Case {
    int mode, selected;
    const char* unlockKey;
    int unlocked;
    bool skip;
  };
  // The button depends on the selected level being equal to the highest unlocked one of the same
  // mode: 4 of 4 and 25 of 25 show it, 3 of 4 and 41 of 45 do not.
  for (const Case& c :
       {Case{1, 4, PrefKeys::unlocklevel, 4, true}, Case{1, 3, PrefKeys::unlocklevel, 4, false},
        Case{2, 25, PrefKeys::unlocklevelMode2, 25, true},
        Case{3, 41, PrefKeys::unlocklevelMode3, 45, false}}) {
    // Stored before the scene is loaded, so the values are in place from its first frame.
    kl::Prefs::SetInt(PrefKeys::whichmode, c.mode);
    kl::Prefs::SetInt(PrefKeys::selectedlevel, c.selected);
    kl::Prefs::SetInt(c.unlockKey, c.unlocked);
    Load(kResultScreens);
    // Starts in the opposite state to the expected one, so the flow has to switch the button both
    // on and off; leaving it untouched fails either way.
    MainMenu::instance->Get()->Skipbtn->SetActive(!c.skip);
    health->CurrentHp = 1;
    hero.combat->Hit(Blow());
    world.GameSeconds(5.1);
    EXPECT_EQ(MainMenu::instance->Get()->Skipbtn->ActiveSelf(), c.skip) << c.mode << c.selected;
  }
}

TEST_F(HeroHitTest, WithoutAScreenManagerTheGameOverFlowEndsAfterItsFirstWait) {
  Load();
  health->CurrentHp = 1;
  hero.combat->Hit(Blow());
  // Longer than the whole five-second flow, so an advert at any of its steps would have been
  // recorded.
  world.Seconds(6);
  EXPECT_TRUE(adScreen.Shown().empty());
  EXPECT_NE(std::find(world.ErrorLines().begin(), world.ErrorLines().end(),
                      "No UIManager found: the game-over screen is not shown"),
            world.ErrorLines().end());
}

}  // namespace
