// The hero's attacks: punch and kick chains with their queue and time window, the jump kick,
// ground attacks, the combo special and special moves, and the guard.
#include <gtest/gtest.h>

#include "level/EnemyActions.h"
#include "level/EnemyManager.h"
#include "platform/time.h"
#include "player/hero_fixture.h"
#include "player/input/InputManager.h"
#include "player/ui/UIManager.h"
#include "support/test_world.h"

namespace {

using hero_test::Attack;
using hero_test::Hero;
using hero_test::HitDummy;

// Starts with a comma because it is appended to fields already in the hero's JSON. The number in
// each attack is its duration in seconds. The tests rely on the chain lengths, three punches and
// two kicks, and on BUYANIMATION5 having no entry.
const std::string kCombos =
    R"(, "PunchCombo": [)" + Attack("Punch1", 0.3f) + ", " + Attack("Punch2", 0.3f) + ", " +
    Attack("Punch3", 0.3f) + R"(], "KickCombo": [)" + Attack("Kick1", 0.4f) + ", " +
    Attack("Kick2", 0.4f) + R"(], "JumpKickData": )" + Attack("JumpKick", 0.5f) +
    R"(, "GroundPunchData": )" + Attack("GroundPunch", 0.5f) + R"(, "GroundKickData": )" +
    Attack("GroundKick", 0.5f) + R"(, "ComboHit": )" + Attack("ComboHit", 1.0f) +
    R"(, "BUYANIMATION3": )" + Attack("BuyAnimation3", 1.0f);

class HeroCombatTest : public ::testing::Test {
 protected:
  // Extra adds objects to the scene and fields adds settings to the hero; both have to begin with
  // a comma. A test may call this several times: each call builds a new scene, so the hero is
  // looked up again and pointers taken earlier must not be used.
  void Load(const std::string& extra = "", const std::string& fields = "") {
    world.LoadSceneJson(hero_test::HeroScene(extra, kCombos + fields));
    world.Frames(5);
    hero = Hero::Find();
    // Set by hand after the settling frames, so the attacks start from a known footing. Facing
    // Right means facing world -X, which is where the dummies are placed.
    hero.combat->isGrounded = true;
    hero.combat->currentDirection = DIRECTION::Right;
  }
  // Raises the combat event directly, without a device or a frame, so the hero's state can be
  // checked on the very next line.
  void Press(INPUTACTION a) { InputManager::CombatInputEvent(a); }
  // The last attack is remembered after it has ended, so this still names it when the hero is back
  // in IDLE.
  std::string Current() const { return hero.combat->lastAttack.animTrigger; }
  HitDummy* DummyAt(const char* name) {
    return kl::GameObject::Find(name)->GetComponent<HitDummy>();
  }
  kl::test::TestWorld world;
  Hero hero;
};

TEST_F(HeroCombatTest, TappingPunchAfterEachFinishesCyclesThroughTheChain) {
  Load();
  std::vector<std::string> seen;
  // Four presses on a chain of three, so the last one shows the wrap back to Punch1.
  for (int i = 0; i < 4; ++i) {
    Press(INPUTACTION::PUNCH);
    EXPECT_EQ(hero.State(), UNITSTATE::PUNCH);
    seen.push_back(Current());
    world.Seconds(0.4);
    EXPECT_EQ(hero.State(), UNITSTATE::IDLE) << "Ready after the attack's duration";
    // Presses are 2.4 s apart and the punch chain still advances, whereas the kick chain tested
    // below restarts after 0.9 s.
    world.Seconds(2);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Punch1", "Punch2", "Punch3", "Punch1"}));
}

TEST_F(HeroCombatTest, AQueuedPunchContinuesOnlyAfterAHit) {
  struct Case {
    bool target;
    bool continueOnHit;
    bool chained;
  };
  // A missed punch drops the queued one unless comboContinueOnHit is off, in which case the queue
  // is followed without a target.
  for (const Case& c :
       {Case{true, true, true}, Case{false, true, false}, Case{false, false, true}}) {
    Load(c.target ? hero_test::Dummy("Thug", -0.8f) : "",
         c.continueOnHit ? "" : R"(, "comboContinueOnHit": false)");
    Press(INPUTACTION::PUNCH);
    // Pressed while the first punch is running, so it is queued and not started. The third press
    // finds the queue already set and adds nothing.
    Press(INPUTACTION::PUNCH);
    EXPECT_TRUE(hero.combat->continuePunchCombo);
    Press(INPUTACTION::PUNCH);
    // The hit check is called by hand before the 0.3 s are over, so targetHit is settled by the
    // time the queued punch is decided.
    hero.combat->CheckForHit();
    EXPECT_EQ(hero.combat->targetHit, c.target);
    // Punch1 ends at 0.3 s and a follow-up at about 0.6 s. This looks at 0.35 s, inside the
    // follow-up, and the second wait at 0.7 s, after it.
    world.Seconds(0.35);
    EXPECT_EQ(Current(), c.chained ? "Punch2" : "Punch1") << c.target << c.continueOnHit;
    EXPECT_EQ(hero.State(), c.chained ? UNITSTATE::PUNCH : UNITSTATE::IDLE);
    world.Seconds(0.35);
    EXPECT_EQ(hero.State(), UNITSTATE::IDLE) << "exactly one follow-up was queued";
    // CheckForHit is not called for the follow-up, so the dummy holds the first punch's hit only.
    if (c.target) {
      EXPECT_EQ(DummyAt("Thug")->hits.size(), 1u);
    }
  }
}

TEST_F(HeroCombatTest, AButtonReleaseSendingNoneLeavesTheChainAlone) {
  Load("", R"(, "resetComboChainOnChangeCombo": true)");
  Press(INPUTACTION::PUNCH);
  world.Seconds(0.4);
  // Touch buttons raise NONE when released. If it counted as a change of button, the reset option
  // would restart the chain after each tap and Punch2 would never come.
  Press(INPUTACTION::NONE);
  Press(INPUTACTION::PUNCH);
  EXPECT_EQ(Current(), "Punch2");
  world.Seconds(0.4);
  Press(INPUTACTION::KICK);
  // Outlasts the kick's 0.4 s, so the punch starts a new attack and is not queued behind the kick.
  world.Seconds(0.5);
  Press(INPUTACTION::PUNCH);
  EXPECT_EQ(Current(), "Punch1") << "switching between punch and kick restarts the chain";
}

TEST_F(HeroCombatTest, AKickAfterItsWindowRestartsTheKickChain) {
  struct Case {
    double gap;  // seconds of rest after the first kick ended
    const char* second;
  };
  // Window: duration 0.4 + comboResetTime 0.5 after the kick started.
  for (const Case& c : {Case{0.2, "Kick2"}, Case{0.8, "Kick1"}}) {
    // The scene has no target, so the need for a hit is switched off and time alone decides
    // whether the chain goes on.
    Load("", R"(, "comboContinueOnHit": false)");
    Press(INPUTACTION::KICK);
    EXPECT_EQ(Current(), "Kick1");
    // The second kick comes 0.65 s after the first for a gap of 0.2, inside the 0.9 s window, and
    // 1.25 s after it for a gap of 0.8, outside.
    world.Seconds(0.45 + c.gap);
    // The hero has to be idle here, or the second press would be queued and the trigger would not
    // show a fresh start.
    ASSERT_EQ(hero.State(), UNITSTATE::IDLE);
    Press(INPUTACTION::KICK);
    EXPECT_EQ(Current(), c.second) << c.gap;
  }
}

TEST_F(HeroCombatTest, PunchOrKickInTheAirIsAJumpKickThatHitsEachObjectOncePerJump) {
  for (INPUTACTION a : {INPUTACTION::PUNCH, INPUTACTION::KICK}) {
    Load(hero_test::Dummy("A", -0.8f) + hero_test::Dummy("B", -1.0f));
    // The jump is arranged through the state and the grounded flag; no real jump is performed.
    hero.state->SetState(UNITSTATE::JUMPING);
    hero.combat->isGrounded = false;
    Press(a);
    EXPECT_EQ(hero.State(), UNITSTATE::JUMPKICK);
    // A punch pressed in the air is recorded as a kick as well, so both passes of the loop expect
    // the same value.
    EXPECT_EQ(hero.combat->lastAttackInput, INPUTACTION::KICK);
    world.Seconds(0.05);
    EXPECT_TRUE(DummyAt("A")->hits.empty()) << "the first 0.1 s hits nothing";
    // By now 0.55 s have passed, many frames with both dummies in reach, so a single entry in each
    // list shows that repeats are filtered out. The attack's 0.5 s are also over, and the state
    // still has not changed.
    world.Seconds(0.5);
    EXPECT_EQ(DummyAt("A")->hits.size(), 1u);
    EXPECT_EQ(DummyAt("B")->hits.size(), 1u);
    EXPECT_EQ(hero.State(), UNITSTATE::JUMPKICK) << "no Ready is scheduled for a jump kick";
    EXPECT_EQ(DummyAt("A")->hits[0].inflictor.Get(), hero.object);
  }
}

TEST_F(HeroCombatTest, SpecialMovesAndTheComboAreRefusedInTheAir) {
  Load();
  hero.combat->isGrounded = false;
  hero.state->SetState(UNITSTATE::JUMPING);
  for (INPUTACTION a : {INPUTACTION::BUYANIMATION3, INPUTACTION::COMBOHIT}) {
    Press(a);
    EXPECT_EQ(hero.State(), UNITSTATE::JUMPING);
  }
  // The combo's cooldown is 20 s, so a value below one means that the refused press did not start
  // it.
  EXPECT_LT(hero.combat->countdownTime, 1.0f) << "no cooldown was started";
  hero.combat->isGrounded = true;
  hero.state->SetState(UNITSTATE::IDLE);
  Press(INPUTACTION::BUYANIMATION3);
  EXPECT_EQ(hero.State(), UNITSTATE::BUYANIMATION3);
  EXPECT_EQ(Current(), "BuyAnimation3");
  // The move lasts 1.0 s. Waiting past its end makes the IDLE below the result of the refusal and
  // not of a move still running.
  world.Seconds(1.1);
  Press(INPUTACTION::BUYANIMATION5);
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE) << "a move with no trigger is refused silently";
}

TEST_F(HeroCombatTest, TheComboSpecialStartsATwentySecondCooldownOnTheIndicators) {
  // The ids 11 and 12 tie the indicator list to the two objects: the first entry is lit when the
  // special is available, the second while it cools down.
  Load(R"(, {"name": "UI", "components": [{"type": "UIManager", "Hitcombo1": [11, 12]}]},
          {"name": "Ready", "id": 11}, {"name": "Cooling", "id": 12})");
  world.Frames(1);
  kl::GameObject* ready = UIManager::instance->Get()->Hitcombo1[0];
  kl::GameObject* cooling = UIManager::instance->Get()->Hitcombo1[1];
  EXPECT_TRUE(ready->ActiveSelf()) << "available from the first frame";
  EXPECT_FALSE(cooling->ActiveSelf());
  Press(INPUTACTION::COMBOHIT);
  EXPECT_EQ(hero.State(), UNITSTATE::COMBOHIT);
  EXPECT_FALSE(ready->ActiveSelf());
  EXPECT_TRUE(cooling->ActiveSelf());
  // The checks at 19.9 s and 20.1 s enclose the 20 s cooldown, so an error of more than a tenth of
  // a second shows up.
  world.Seconds(19.9);
  EXPECT_TRUE(cooling->ActiveSelf());
  world.Seconds(0.2);
  EXPECT_TRUE(ready->ActiveSelf());
  EXPECT_FALSE(cooling->ActiveSelf());
}

TEST_F(HeroCombatTest, GroundAttacksGoToTheNearestFacedEnemyLyingDown) {
  // The enemy stands at x = -1, so a hero facing Right looks at it and one facing Left has it
  // behind.
  Load(R"(, {"name": "Thug", "position": [-1, 0, 0], "components": [{"type": "EnemyActions"}]})");
  kl::GameObject* thug = kl::GameObject::Find("Thug");
  auto* actions = thug->GetComponent<EnemyActions>();
  *EnemyManager::activeEnemies = {kl::Ref<kl::GameObject>(thug)};
  struct Case {
    UNITSTATE enemy;
    DIRECTION facing;
    INPUTACTION press;
    UNITSTATE expected;
  };
  // The ground attack needs both a lying enemy and the right facing. The last two cases remove one
  // condition each and expect the plain attack.
  for (const Case& c :
       {Case{UNITSTATE::KNOCKDOWNGROUNDED, DIRECTION::Right, INPUTACTION::PUNCH,
             UNITSTATE::GROUNDPUNCH},
        Case{UNITSTATE::KNOCKDOWNGROUNDED, DIRECTION::Right, INPUTACTION::KICK,
             UNITSTATE::GROUNDKICK},
        Case{UNITSTATE::KNOCKDOWNGROUNDED, DIRECTION::Left, INPUTACTION::PUNCH, UNITSTATE::PUNCH},
        Case{UNITSTATE::IDLE, DIRECTION::Right, INPUTACTION::KICK, UNITSTATE::KICK}}) {
    // No time passes between the cases, so the previous attack would still be running and would
    // turn the next press into a queued one. State and pending call are both reset by hand.
    hero.state->SetState(UNITSTATE::IDLE);
    hero.combat->CancelInvoke();
    actions->enemyState = c.enemy;
    hero.combat->currentDirection = c.facing;
    Press(c.press);
    EXPECT_EQ(hero.State(), c.expected) << static_cast<int>(c.press);
  }
}

TEST_F(HeroCombatTest, HoldingDefendOnTheGroundStopsAndTurnsTheHeroUntilReleased) {
  Load();
  hero.combat->currentDirection = DIRECTION::Left;
  // Turns the body Left, while the assignment below sets only the direction field to Right, so the
  // two disagree when defending begins.
  hero.combat->TurnToDir(DIRECTION::Left);
  InputManager::defendKeyDown = true;
  hero.combat->currentDirection = DIRECTION::Right;  // the input's facing is not the body's
  world.Frames(2);
  EXPECT_EQ(hero.State(), UNITSTATE::DEFEND);
  EXPECT_EQ(hero.combat->currentDirection, DIRECTION::Left) << "the body's facing wins";
  EXPECT_EQ(hero.combat->fixedVelocity, kl::Vector3());
  Press(INPUTACTION::PUNCH);
  EXPECT_EQ(hero.State(), UNITSTATE::PUNCH) << "defend is an attack state";
  // Drops the return to IDLE that the punch had scheduled, so the last expectation depends on the
  // released defend flag alone.
  hero.combat->CancelInvoke();
  InputManager::defendKeyDown = false;
  // The state is put back to DEFEND with the flag already down, and a single frame has to notice
  // this and leave the guard.
  hero.state->SetState(UNITSTATE::DEFEND);
  world.Frames(1);
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE);
}

}  // namespace
