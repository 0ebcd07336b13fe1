// An enemy's decisions and body on a small street: distance bands, sight, the attack interval,
// walking to the distance a tactic asks for, the ground, wall and pit probes, attack cycling
// and what an attack's hit box reaches.
#include <gtest/gtest.h>

#include <cmath>

#include "level/EnemyAI.h"
#include "level/EnemyManager.h"
#include "level_scene.h"
#include "platform/animation.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

using level_test::json;
using level_test::Object;

// Records the hits it takes.
class StrikeRecorder : public kl::Component, public IDamagable<DamageObject> {
  KL_TYPE(StrikeRecorder)
 public:
  // One entry per hit, in order of arrival. The reach tests compare only its size, so there it
  // serves as a hit counter.
  std::vector<int> damages;
  void Hit(DamageObject d) override { damages.push_back(d.damage); }
};
KL_REGISTER(StrikeRecorder);

// Puts one hero, one enemy and some ground into a test world. A test loads the scene, advances the
// clock by frames or seconds and then reads the public fields of EnemyAI. Tests that call the
// enemy's methods by hand switch `enableAI` off and load the hero 30 units away, so that the
// enemy's own decisions do not change what is being measured.
class EnemyTest : public ::testing::Test {
 protected:
  // `ai` overrides fields of EnemyAI and `extra` holds the rest of the scene. The default ground
  // is only a default argument, so a caller that passes its own list must include the ground
  // again, and an empty list leaves nothing to stand on. The hero carries a StrikeRecorder so that
  // hits on him can be counted.
  EnemyAI* Load(kl::Vector3 hero, kl::Vector3 enemy, json ai = json::object(),
                std::vector<json> extra = {level_test::Ground()}) {
    extra.push_back(level_test::Hero(hero, json::array({{{"type", "StrikeRecorder"}}})));
    extra.push_back(level_test::Enemy("Enemy", 200, enemy, ai));
    level_test::Load(world, extra);
    return Find();
  }
  // Looks the enemy up by name and gives null when there is no such object or it has no EnemyAI.
  // The pointer belongs to the scene and is good only as long as that object exists.
  EnemyAI* Find() {
    kl::GameObject* e = kl::GameObject::Find("Enemy");
    return e ? e->GetComponent<EnemyAI>() : nullptr;
  }
  kl::GameObject* Hero() { return kl::GameObject::Find("Hero"); }
  // Measures along x only and ignores the sign, so a unit on either side of the hero gives the
  // same value. A difference in z does not show here.
  float Dx(EnemyAI* ai) {
    return std::fabs(Hero()->transform().Position().x - ai->transform().Position().x);
  }
  kl::test::TestWorld world;
};

TEST_F(EnemyTest, DistanceBandsLookAlongTheStreetAndAcrossTheLanes) {
  struct Case {
    float dx, dz;
    RANGE band;
  };
  // The enemy stays at the origin, so the offsets of a case are simply the hero's new coordinates.
  EnemyAI* ai = Load({30, 0, 0}, {0, 0, 0}, {{"enableAI", false}});
  // Along x the attack band still holds at 1.4, the close band at 2.5, the middle band at 3.5 and
  // 4.4, and 4.6 is far. The offset in z counts as well: 1.0 along x is attack range with 0.5
  // across but only close range with 1.5, and 3.5 along x turns from middle to far with 3.5
  // across. Negative values show that the side does not matter.
  for (Case c : {Case{1.0f, 0.5f, RANGE::ATTACKRANGE}, Case{-1.4f, 0, RANGE::ATTACKRANGE},
                 Case{1.0f, 1.5f, RANGE::CLOSERANGE}, Case{2.5f, 0, RANGE::CLOSERANGE},
                 Case{3.5f, 0, RANGE::MIDRANGE}, Case{-4.4f, 0, RANGE::MIDRANGE},
                 Case{4.6f, 0, RANGE::FARRANGE}, Case{3.5f, 3.5f, RANGE::FARRANGE}}) {
    Hero()->transform().SetPosition({c.dx, 0, c.dz});
    EXPECT_EQ(ai->GetDistanceToTarget(), c.band) << c.dx << ", " << c.dz;
    // No frame runs in between, so it is the call above that refreshes `distance`. It is the
    // straight line over the ground: for 3.5 and 3.5 about 4.95.
    EXPECT_FLOAT_EQ(ai->distance, std::sqrt(c.dx * c.dx + c.dz * c.dz));
  }
  // Without a target the answer is the farthest band, so a caller gets a usable value instead of a
  // failure.
  ai->target = nullptr;
  EXPECT_EQ(ai->GetDistanceToTarget(), RANGE::FARRANGE);
}

TEST_F(EnemyTest, AnEnemyOutOfSightWaitsUntilTheHeroComesWithinSightDistance) {
  // The hero is unseen at 12 and seen at 9, so the sight distance this enemy gets without an
  // override must lie between the two.
  EnemyAI* ai = Load({12, 0, 0}, {0, 0, 0});
  world.Seconds(2);
  EXPECT_FALSE(ai->targetSpotted);
  EXPECT_NEAR(ai->transform().Position().x, 0, 0.01f);
  Hero()->transform().SetPosition({9, 0, 0});
  world.Seconds(1);
  EXPECT_TRUE(ai->targetSpotted);
  EXPECT_GT(ai->transform().Position().x, 0.5f) << "it walks towards the hero";
}

TEST_F(EnemyTest, InAttackRangeItAttacksAtMostOncePerAttackInterval) {
  // The attack lasts 0.3 s, well below the interval of 1.2 s, so it is the interval and not the
  // attack's length that sets the pace.
  EnemyAI* ai =
      Load({1.0f, 0, 0}, {0, 0, 0},
           {{"AttackList", json::array({{{"animTrigger", "Punch"}, {"duration", 0.3}}})}});
  std::vector<float> attacks;
  float last = ai->lastAttackTime;
  // Five seconds at 60 frames a second leave room for about four attacks 1.2 s apart; the test
  // asks for three.
  for (int f = 0; f < 60 * 5; ++f) {
    world.Frames(1);
    // A changed `lastAttackTime` is the sign of a new attack. The assignment inside the call also
    // moves `last` forward; without it the same attack would be recorded again in the frames that
    // follow.
    if (ai->lastAttackTime != last) attacks.push_back(last = ai->lastAttackTime);
  }
  ASSERT_GE(attacks.size(), 3u);
  // The first attack waits out the interval too, so an enemy that starts next to the hero does not
  // strike at once.
  EXPECT_GT(attacks[0], 1.2f);
  for (size_t i = 1; i < attacks.size(); ++i) {
    EXPECT_GT(attacks[i] - attacks[i - 1], 1.2f);
    // An attack may start only on a frame, so one and a half frames of slack are allowed: the gap
    // must lie between 1.2 and 1.225 s.
    EXPECT_LT(attacks[i] - attacks[i - 1], 1.2f + 1.5f / 60);
  }
}

TEST_F(EnemyTest, AfterTheHeroDiesNoEnemyAttacksOrWalksOn) {
  EnemyAI* ai = Load({1.0f, 0, 0}, {0, 0, 0}, {{"attackInterval", 0.5}});
  // Only 0.2 s of the 0.5 s interval have passed when the hero dies, so the first attack is not
  // yet due. The 3 s that follow would fit several, and a `lastAttackTime` still at zero proves
  // that none took place.
  world.Seconds(0.2);
  EnemyManager::PlayerHasDied();
  kl::Vector3 at = ai->transform().Position();
  world.Seconds(3);
  EXPECT_EQ(ai->lastAttackTime, 0.0f);
  EXPECT_EQ(ai->enemyState, UNITSTATE::IDLE);
  EXPECT_NEAR(kl::Vector3::Distance(ai->transform().Position(), at), 0, 0.05f);
}

TEST_F(EnemyTest, RandomisedValuesStayWithinTheirFactors) {
  EnemyAI* ai = Load({30, 0, 0}, {0, 0, 0}, {{"enableAI", false}});
  for (int i = 0; i < 200; ++i) {
    // Put back to the base values before each draw, so that all 200 draws are judged against the
    // same base and not against the result of the draw before.
    ai->attackInterval = 1.2f;
    ai->walkSpeed = 1.95f;
    ai->KnockbackForce = 4.0f;
    ai->SetRandomValues();
    // For the base of 1.2 the result may run from 0.84 to 1.8. The 1e-5 absorbs float rounding at
    // the ends of the range.
    EXPECT_GE(ai->attackInterval, 1.2f * 0.7f - 1e-5f);
    EXPECT_LE(ai->attackInterval, 1.2f * 1.5f + 1e-5f);
    EXPECT_GE(ai->walkSpeed, 1.95f * 0.8f - 1e-5f);
    EXPECT_LE(ai->walkSpeed, 1.95f * 1.2f + 1e-5f);
    EXPECT_GE(ai->KnockbackForce, 4.0f * 0.7f - 1e-5f);
    EXPECT_LE(ai->KnockbackForce, 4.0f * 1.5f + 1e-5f);
  }
}

struct WalkCase {
  const char* tactic;
  // The hero stands at x = 0, so this is both the enemy's starting x and its starting distance.
  float startDx;
  float minDx, maxDx;  // where it settles
};

class WalkTest : public EnemyTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, WalksToTheDistanceItsTacticAsksForAndStaysInsideTheMargin) {
  const WalkCase& c = GetParam();
  // An attack interval of 100 s cannot run out within the 6 s of the test, so nothing but walking
  // changes the distance.
  EnemyAI* ai =
      Load({0, 0, 0}, {c.startDx, 0, 0}, {{"enemyTactic", c.tactic}, {"attackInterval", 100.0}});
  world.Seconds(6);
  EXPECT_GE(Dx(ai), c.minDx);
  EXPECT_LE(Dx(ai), c.maxDx);
  EXPECT_NEAR(ai->transform().Position().y, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Tactics, WalkTest,
                         ::testing::Values(WalkCase{"ENGAGE", 5.0f, 1.1f, 1.4f},
                                           WalkCase{"KEEPMEDIUMDISTANCE", 6.0f, 2.7f, 3.0f},
                                           WalkCase{"KEEPMEDIUMDISTANCE", 1.8f, 2.0f, 2.2f},
                                           WalkCase{"KEEPFARDISTANCE", 2.5f, 3.5f, 3.7f},
                                           WalkCase{"STANDSTILL", 5.0f, 4.99f, 5.01f}));

TEST_F(EnemyTest, AnEnemyInTheAirDoesNotWalk) {
  // The empty object list leaves out the ground, so the enemy is falling from the start. Three
  // frames are enough to see that it does not move along x.
  EnemyAI* ai = Load({0, 0, 0}, {5, 0, 0}, {}, {});
  world.Frames(3);
  EXPECT_FALSE(ai->isGrounded);
  EXPECT_NEAR(ai->transform().Position().x, 5, 0.01f);
}

TEST_F(EnemyTest, AWallWithinTheLookaheadStopsTheWalk) {
  // The box is 0.4 wide around x = -1, so the face towards the enemy is at -0.8. Its 40 units in z
  // close the whole street, so there is no way round it. Stopping at x above 0.1 leaves at least
  // 0.9 between that face and the unit's position.
  json wall = level_test::Object(
      "Wall", 50, {-1, 1.5f, 0},
      json::array({{{"type", "BoxCollider"}, {"size", level_test::At({0.4f, 3, 40})}}}));
  wall["layer"] = "Environment";
  EnemyAI* ai =
      Load({-5, 0, 0}, {3, 0, 0}, {{"lookaheadDistance", 0.5}}, {level_test::Ground(), wall});
  world.Seconds(4);
  EXPECT_TRUE(ai->wallspotted);
  EXPECT_GT(ai->transform().Position().x, 0.1f) << "it stops before touching the wall";
}

struct PitCase {
  bool ignoreCliffs;
  bool staysOnTheEdge;
};

class PitTest : public EnemyTest, public ::testing::WithParamInterface<PitCase> {};

TEST_P(PitTest, AnEnemyStopsAtAPitEdgeUnlessItIgnoresCliffs) {
  // Ground for x in 0..20 under the enemy; the hero stands across a gap, on x in -20..-3.
  json near = level_test::Ground(10, 20);
  // Centre -11.5 and width 17 give the stretch from -20 to -3, which leaves a gap of 3 units up to
  // the near ground at 0.
  json far = level_test::Ground(-11.5f, 17);
  // Its own name and id keep the second ground apart from the first one, which comes from the same
  // helper.
  far["name"] = "FarGround";
  far["id"] = 9001;
  EnemyAI* ai =
      Load({-5, 0, 0}, {3, 0, 0}, {{"ignoreCliffs", GetParam().ignoreCliffs}}, {near, far});
  world.Seconds(4);
  if (GetParam().staysOnTheEdge) {
    EXPECT_TRUE(ai->cliffSpotted);
    // The near ground ends at x = 0, so a positive x means that the unit is still above it.
    EXPECT_GT(ai->transform().Position().x, 0.0f);
    EXPECT_NEAR(ai->transform().Position().y, 0, 0.05f);
  } else {
    EXPECT_LT(ai->transform().Position().y, -0.5f) << "it walks off and falls";
  }
}

INSTANTIATE_TEST_SUITE_P(Cliffs, PitTest,
                         ::testing::Values(PitCase{false, true}, PitCase{true, false}));

TEST_F(EnemyTest, AttacksCycleThroughTheListEachWithItsOwnRecordAndDuration) {
  json attacks = json::array({{{"animTrigger", "A"}, {"damage", 1}, {"duration", 0.2}},
                              {{"animTrigger", "B"}, {"damage", 2}, {"duration", 0.5}},
                              {{"animTrigger", "C"}, {"damage", 3}, {"duration", 0.8}}});
  EnemyAI* ai = Load({30, 0, 0}, {0, 0, 0}, {{"enableAI", false}, {"AttackList", attacks}});
  std::vector<std::string> played;
  for (int i = 0; i < 4; ++i) {
    // ATTACK is called by hand and no frame runs in between, so the durations play no part in the
    // order. It can be called again while the state is still ATTACK.
    ai->ATTACK();
    EXPECT_EQ(ai->enemyState, UNITSTATE::ATTACK);
    EXPECT_EQ(ai->lastAttack.inflictor.Get(), &ai->gameObject());
    // Joins trigger and damage, as in "A1", so a record whose parts came from different entries
    // would show. The fourth call checks the step from the end of a list of three back to its
    // start.
    played.push_back(ai->lastAttack.animTrigger + std::to_string(ai->lastAttack.damage));
  }
  EXPECT_EQ(played, (std::vector<std::string>{"A1", "B2", "C3", "A1"}));
}

TEST_F(EnemyTest, AnAttackReturnsToReadyAfterItsDuration) {
  json attacks = json::array({{{"animTrigger", "Slow"}, {"duration", 0.8}}});
  EnemyAI* ai = Load({1.0f, 0, 0}, {0, 0, 0}, {{"AttackList", attacks}, {"attackInterval", 1.0}});
  // The two checks bracket the duration of 0.8 s: 0.75 s after the attack was first seen it still
  // runs, at 0.85 s it is over. The interval of 1.0 s keeps a second attack from starting before
  // the last check.
  ASSERT_TRUE(world.RunUntil([ai] { return ai->enemyState == UNITSTATE::ATTACK; }, 3.0));
  world.Seconds(0.75);
  EXPECT_EQ(ai->enemyState, UNITSTATE::ATTACK);
  world.Seconds(0.1);
  EXPECT_EQ(ai->enemyState, UNITSTATE::IDLE);
}

TEST_F(EnemyTest, ARandomNameIsANonEmptyLineOfTheList) {
  EnemyAI* ai = Load({30, 0, 0}, {0, 0, 0}, {{"enableAI", false}});
  EXPECT_EQ(ai->GetRandomName(), "");
  EXPECT_TRUE(kl::Log::Contains("no list of names was found"));
  ai->enemyNamesList = std::make_shared<kl::TextAsset>();
  ai->enemyNamesList->text = "\n\r\n\n";
  EXPECT_EQ(ai->GetRandomName(), "") << "only empty lines";
  // The names must come back without the carriage return, and the blank lines must not be drawn.
  // Three of the five pieces between the line feeds are blank, so 20 draws would hardly miss a
  // wrong pick.
  ai->enemyNamesList->text = "\r\nRex\r\n\r\nBo\n";
  for (int i = 0; i < 20; ++i) {
    std::string name = ai->GetRandomName();
    EXPECT_TRUE(name == "Rex" || name == "Bo") << name;
  }
}

TEST_F(EnemyTest, RootMotionOfTheModelMovesTheUnitAlongItsFacing) {
  json model = {
      {"name", "Model"},
      {"id", 400},
      {"components", json::array({{{"type", "Animator"}, {"id", 401}, {"applyRootMotion", true}},
                                  {{"type", "UnitAnimator"}, {"id", 402}}})}};
  // `animator` refers to component 402, the UnitAnimator on the child, and not to the Animator 401
  // beside it.
  json enemy = level_test::Enemy("Enemy", 200, {0, 0, 0}, {{"enableAI", false}, {"animator", 402}});
  enemy["children"] = json::array({model});
  level_test::Load(world, {level_test::Ground(), level_test::Hero({30, 0, 0}), enemy});
  EnemyAI* ai = Find();
  ai->currentDirection = DIRECTION::Right;
  kl::GameObject* m = kl::GameObject::Find("Model");
  // Stands in for a step of root motion. Facing Right means towards smaller x here, so an offset
  // of 0.5 must take the unit to -0.5. The model's own offset then returns to zero, otherwise the
  // same step would be applied again on the next frame.
  m->transform().SetLocalPosition({0.5f, 0, 0});
  world.Frames(1);
  EXPECT_NEAR(ai->transform().Position().x, -0.5f, 1e-3f) << "offset times the facing";
  EXPECT_EQ(m->transform().LocalPosition(), kl::Vector3::Zero());
}

struct ReachCase {
  float heroDx, heroDz;
  bool canHitEnemies;
  int heroHits, otherHits;
};

class ReachTest : public EnemyTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, TheHitBoxReachesAlongTheFacingAndWithinHitZRange) {
  const ReachCase& c = GetParam();
  // The second unit stands nearer than the hero along x but one unit to the side, and only
  // `canHitEnemies` decides whether it may be struck.
  json other = level_test::Unit("Other", 300, "Enemy", {0.55f, 0, -1.0f},
                                json::array({{{"type", "StrikeRecorder"}}}));
  json attacks = json::array({{{"animTrigger", "Punch"},
                               {"damage", 5},
                               {"CollSize", 1.0},
                               {"collDistance", 1.0},
                               {"collHeight", 1.0}}});
  EnemyAI* ai =
      Load({c.heroDx, 0, c.heroDz}, {0, 0, 0},
           {{"enableAI", false}, {"AttackList", attacks}, {"canHitEnemies", c.canHitEnemies}},
           {level_test::Ground(), other});
  world.Frames(2);
  ai->currentDirection = DIRECTION::Left;
  ai->ATTACK();
  // Set again after ATTACK so that the box points towards larger x even if ATTACK has turned the
  // unit. The case with the hero at -1.2 depends on him staying behind it.
  ai->currentDirection = DIRECTION::Left;
  ai->CheckForHit();
  EXPECT_EQ(Hero()->GetComponent<StrikeRecorder>()->damages.size(),
            static_cast<size_t>(c.heroHits));
  EXPECT_EQ(kl::GameObject::Find("Other")->GetComponent<StrikeRecorder>()->damages.size(),
            static_cast<size_t>(c.otherHits));
}

// At 1.2 along the facing the hero is hit with 0 or 0.9 across, but not with 1.8. Behind the enemy
// at -1.2 and out at 3.5 he is missed. The last two cases differ only in `canHitEnemies`, which
// turns the miss of the other unit into a hit.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ReachTest,
    ::testing::Values(ReachCase{1.2f, 0, false, 1, 0}, ReachCase{1.2f, 0.9f, false, 1, 0},
                      ReachCase{1.2f, 1.8f, false, 0, 0}, ReachCase{-1.2f, 0, false, 0, 0},
                      ReachCase{3.5f, 0, false, 0, 0}, ReachCase{3.5f, 0, true, 0, 1}));

}  // namespace
