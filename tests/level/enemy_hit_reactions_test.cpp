// What an enemy does when an attack reaches it: ignore it, block it, flinch and recover, fly in
// a knockdown and stand up again, take blows lying down, or die (also while lying down).
#include <gtest/gtest.h>

#include "level/EnemyAI.h"
#include "level/EnemyManager.h"
#include "level_scene.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

using level_test::json;

// Hands a DamageObject from the hero straight to Hit, without any attack of his, and then reads
// the enemy's state, its health and the number of announced deaths. Helpers build the kinds of
// blow: a plain one, one that knocks down and one meant for a lying target.
class HitTest : public ::testing::Test {
 protected:
  // The enemy stands at x = 0 with the hero (the attacker) at x = 2, beyond its sight, so its
  // decisions stay out of the way; `ai` overrides EnemyAI fields.
  EnemyAI* Load(json ai = json::object()) {
    if (!ai.contains("sightDistance")) ai["sightDistance"] = 0.5;
    level_test::Load(world, {level_test::Ground(), level_test::Hero({2, 0, 0}),
                             level_test::Enemy("Enemy", 200, {0, 0, 0}, ai)});
    enemy = kl::GameObject::Find("Enemy")->GetComponent<EnemyAI>();
    health = enemy->GetComponent<HealthSystem>();
    // The handler captures this fixture and is registered under its address, the same key that
    // TearDown uses to remove it.
    EnemyActions::OnUnitDestroy->Subscribe(this, [this](kl::GameObject*) { ++destroyed; });
    return enemy;
  }
  DamageObject Blow(int damage = 2) { return DamageObject(damage, kl::GameObject::Find("Hero")); }
  DamageObject Knockdown() {
    DamageObject d = Blow();
    d.knockDown = true;
    return d;
  }
  DamageObject GroundBlow(int damage = 2) {
    DamageObject d = Blow(damage);
    d.isGroundAttack = true;
    return d;
  }
  // Runs the whole flight, so on return the enemy has just touched down and has lost 2 of its 20
  // health. A failed ASSERT leaves only this helper, and the calling test goes on.
  void LayDown() {
    enemy->Hit(Knockdown());
    ASSERT_TRUE(
        world.RunUntil([this] { return enemy->enemyState == UNITSTATE::KNOCKDOWNGROUNDED; }, 3.0));
  }
  // The handler writes to this fixture. Left subscribed, it would be called for deaths in a later
  // test, after the fixture is gone.
  void TearDown() override { EnemyActions::OnUnitDestroy->Unsubscribe(this); }

  kl::test::TestWorld world;
  EnemyAI* enemy = nullptr;
  HealthSystem* health = nullptr;
  int destroyed = 0;
};

struct BlockCase {
  float defendChance;
  bool override;
  UNITSTATE state;
  bool defendDuringAttack;
  UNITSTATE after;
  int hpAfter;  // of 20, for a blow of 2
};

class BlockTest : public HitTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, BlocksOnlyBlockableHitsInDefendableStates) {
  const BlockCase& c = GetParam();
  Load({{"defendChance", c.defendChance}, {"canDefendDuringAttack", c.defendDuringAttack}});
  // The state is forced and the blow follows without a frame in between, so the enemy has no time
  // to leave it.
  enemy->enemyState = c.state;
  DamageObject d = Blow();
  d.DefenceOverride = c.override;
  enemy->Hit(d);
  EXPECT_EQ(enemy->enemyState, c.after);
  EXPECT_EQ(health->CurrentHp, c.hpAfter);
}

// Chances of 100 and 0 take the dice out of the result. Health of 18 means that the blow landed,
// 20 that it was blocked or ignored; the state afterwards tells those two apart. While attacking,
// the enemy blocks only if `canDefendDuringAttack` is set, and in KNOCKDOWN and DEATH neither
// state nor health changes.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockTest,
    ::testing::Values(BlockCase{100, false, UNITSTATE::IDLE, false, UNITSTATE::DEFEND, 20},
                      BlockCase{100, false, UNITSTATE::WALK, false, UNITSTATE::DEFEND, 20},
                      BlockCase{100, true, UNITSTATE::IDLE, false, UNITSTATE::HIT, 18},
                      BlockCase{0, false, UNITSTATE::IDLE, false, UNITSTATE::HIT, 18},
                      BlockCase{100, false, UNITSTATE::ATTACK, false, UNITSTATE::HIT, 18},
                      BlockCase{100, false, UNITSTATE::ATTACK, true, UNITSTATE::DEFEND, 20},
                      BlockCase{100, false, UNITSTATE::KNOCKDOWN, false, UNITSTATE::KNOCKDOWN, 20},
                      BlockCase{0, false, UNITSTATE::DEATH, false, UNITSTATE::DEATH, 20}));

TEST_F(HitTest, AFlinchRecoversAfterHitRecoveryTimeAndResetsTheAttackTimer) {
  Load();
  world.Seconds(0.5);
  // Due after 0.1 s, this would set the enemy back to IDLE long before the check at 0.35 s. The
  // state still being HIT there proves that the blow cancelled it.
  enemy->Invoke("Ready", 0.1f);
  enemy->Hit(Blow());
  EXPECT_EQ(enemy->enemyState, UNITSTATE::HIT);
  // The interval to the next attack counts from the blow, so a flinching enemy does not strike
  // back the moment it recovers.
  EXPECT_FLOAT_EQ(enemy->lastAttackTime, kl::Time::GameTime());
  EXPECT_FALSE(enemy->IsInvoking("SetZSpread")) << "a hit cancels scheduled operations";
  world.Seconds(0.35);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::HIT) << "the cancelled Ready did not run";
  world.Seconds(0.1);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
}

TEST_F(HitTest, AKnockdownThrowsTheEnemyAwayFromTheAttackerAndItLandsFacingHim) {
  Load({{"KnockdownTimeout", 0.5}});
  enemy->Hit(Knockdown());
  EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWN);
  float top = 0;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        // The peak has to be gathered during the wait, as the position after landing no longer
        // tells how high the enemy flew.
        top = std::max(top, enemy->transform().Position().y);
        return enemy->enemyState != UNITSTATE::KNOCKDOWN;
      },
      3.0));
  EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
  EXPECT_GT(top, 0.5f) << "it flies up";
  EXPECT_LT(enemy->transform().Position().x, -0.5f) << "away from the attacker at larger x";
  EXPECT_EQ(enemy->currentDirection, DIRECTION::Left) << "facing the attacker";
  // Left corresponds to a forward axis along z, not along x.
  EXPECT_NEAR(enemy->transform().Forward().z, 1.0f, 1e-3f);

  // The slide takes 0.5 s of physics time, then it lies KnockdownTimeout, then stands up.
  world.Seconds(0.9);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
  world.Seconds(0.2);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::STANDUP);
  // The enemy lies for 0.5 s of sliding plus the 0.5 s timeout and starts to rise 1.0 s after
  // landing. The checks at 1.95 and 2.15 s after landing place the end of a rise of one second.
  world.Seconds(0.85);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::STANDUP);
  world.Seconds(0.2);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
}

TEST_F(HitTest, AKnockdownThatCannotFlyGivesUpEachWaitWithAnErrorAndTheEnemyStandsUp) {
  Load({{"KnockdownUpForce", 0}, {"KnockbackForce", 0}});
  enemy->GetComponent<kl::Rigidbody>()->useGravity = false;  // it neither rises nor falls
  enemy->Hit(Knockdown());
  // The limit of 10 s has to hold two timed-out waits of 3 s each as well as lying down and
  // standing up.
  ASSERT_TRUE(world.RunUntil([&] { return enemy->enemyState == UNITSTATE::IDLE; }, 10));
  int gaveUp = 0;
  for (const std::string& line : world.ErrorLines())
    gaveUp += line.find("Enemy: gave up waiting for") != std::string::npos;
  EXPECT_EQ(gaveUp, 2) << "leaving the ground and the rise each time out, after 3 s";
}

TEST_F(HitTest, HitsDuringTheFlightAreIgnored) {
  Load();
  enemy->Hit(Knockdown());
  world.Frames(5);
  ASSERT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWN);
  enemy->Hit(GroundBlow());
  enemy->Hit(Blow());
  // Only the knockdown itself has cost health, 20 to 18; neither the ground attack nor the plain
  // blow counts in the air.
  EXPECT_EQ(health->CurrentHp, 18);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWN);
}

TEST_F(HitTest, ALyingEnemyIgnoresNormalHitsAndTakesGroundAttacks) {
  // Long enough that the enemy does not begin to rise while the blows are dealt.
  Load({{"KnockdownTimeout", 3.0}});
  LayDown();
  enemy->Hit(Blow());
  EXPECT_EQ(health->CurrentHp, 18);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
  enemy->Hit(GroundBlow());
  EXPECT_EQ(health->CurrentHp, 16);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::GROUNDHIT);
  enemy->Hit(GroundBlow());
  EXPECT_EQ(health->CurrentHp, 16) << "a state outside the hittable states ignores hits";
  // Up again after KnockdownTimeout + standUpTime.
  world.Seconds(4.0);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::GROUNDHIT);
  world.Seconds(0.2);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
}

TEST_F(HitTest, DeathRemovesTheEnemyFromPlayAndAnnouncesItOnce) {
  Load();
  EnemyManager::SetEnemyTactics();
  enemy->Hit(Blow(30));
  EXPECT_TRUE(enemy->isDead);
  EXPECT_FALSE(enemy->enableAI);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::DEATH);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(EnemyManager::enemyList->empty());
  EXPECT_EQ(enemy->gameObject().Layer(), kl::Layers::NameToLayer("Default"));
  world.Seconds(1.0);
  // One second is longer than a flinch takes to recover, so a return to IDLE that was still
  // scheduled would show here.
  EXPECT_EQ(enemy->enemyState, UNITSTATE::DEATH) << "a dead enemy does not return to ready";
  // From here on `enemy` and `health` point into a destroyed object, and only the counter may
  // still be read.
  ASSERT_TRUE(world.RunUntil([] { return kl::GameObject::Find("Enemy") == nullptr; }, 3.0))
      << "the body is removed after its blink time";
  EXPECT_EQ(destroyed, 1);
}

TEST_F(HitTest, AGroundAttackThatKillsALyingEnemyPlaysTheGroundHit) {
  Load({{"KnockdownTimeout", 0.2}});
  LayDown();
  enemy->Hit(GroundBlow(30));
  EXPECT_TRUE(enemy->isDead);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::DEATH);
  // A living enemy would be on its feet by now, after a timeout of 0.2 s and a rise of about one
  // second.
  world.Seconds(1.6);
  EXPECT_EQ(enemy->enemyState, UNITSTATE::DEATH) << "the ground hit does not stand a dead enemy up";
}

}  // namespace
