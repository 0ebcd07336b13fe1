// The animation bridge: effects at their heights, the push along the facing, blink-and-remove,
// and the hand-over of animation events to the unit's combat component.
#include <gtest/gtest.h>

#include "core/Projectile.h"
#include "platform/renderer.h"
#include "platform/time.h"
#include "player/StateMachineFunctions.h"
#include "player/hero_fixture.h"
#include "support/test_world.h"

namespace {

using hero_test::Hero;

// Exercises the component that sits between a unit's model and its state, movement and combat.
// Load builds the hero scene, lets three frames run and collects the hero's components in `hero`;
// each test calls it before touching them. Tests then call the bridge directly or send it an
// animation event by name, advance the world's clock, and look at the body, the spawned objects,
// the unit's state or the log.
class UnitAnimatorTest : public ::testing::Test {
 protected:
  void Load(const std::string& extra = "", bool withAnimator = false) {
    world.LoadSceneJson(hero_test::HeroScene(extra, "", withAnimator));
    world.Frames(3);
    hero = Hero::Find();
  }
  kl::test::TestWorld world;
  Hero hero;
};

TEST_F(UnitAnimatorTest, ThePushMovesAlongTheFacingForAnEighthOfASecond) {
  struct Case {
    DIRECTION facing;
    float force;
    float sign;  // expected direction along X
  };
  // Facing Right means -X here, so a force of 8 gives a velocity of -8 and a force of -8 gives +8;
  // facing Left turns the sign round.
  for (const Case& c : {Case{DIRECTION::Right, 8, -1}, Case{DIRECTION::Right, -8, 1},
                        Case{DIRECTION::Left, 8, 1}}) {
    // Loading afresh for each case starts it with a body that carries no speed from the case
    // before.
    Load();
    hero.state->SetState(UNITSTATE::HIT);  // movement leaves the body alone
    // The bridge and the movement each keep their own facing, so both are set to agree.
    hero.bridge->currentDirection = c.facing;
    hero.movement->currentDirection = c.facing;
    float x = hero.Position().x;
    hero.bridge->AddForce(c.force);
    world.Frames(1);
    kl::Rigidbody* rb = hero.object->GetComponent<kl::Rigidbody>();
    EXPECT_NEAR(rb->Velocity().x, c.sign * 8, 0.5f) << c.force;
    world.Seconds(0.3);
    float moved = hero.Position().x - x;
    EXPECT_GT(moved * c.sign, 0.3f);
    // At a constant speed of 8 the push would cover 8 * 0.125 = 1 unit, so a speed that falls off
    // during that time must stay below 1.
    EXPECT_LT(moved * c.sign, 1.0f) << "eases out within 1/8 s";
  }
}

TEST_F(UnitAnimatorTest, BlinkAndRemoveHidesTheModelThenDestroysTheUnit) {
  Load();
  auto* renderer = hero.bridge->gameObject().AddComponent<kl::FigureRenderer>();
  // A kl::Ref tests false once its object is destroyed, which a plain pointer could not show.
  kl::Ref<kl::GameObject> unit = hero.object;
  hero.bridge->FlickerCoroutine(1.0f);
  world.Seconds(0.95);
  EXPECT_TRUE(renderer->Enabled()) << "nothing happens during the delay";
  bool hidden = false, shown = false;
  // 100 frames at 60 a second last 1.67 s, so the loop watches from 0.95 s to about 2.62 s, before
  // the removal at 1 + 2 = 3 s.
  for (int i = 0; i < 100; ++i) {
    world.Frames(1);
    (renderer->Enabled() ? shown : hidden) = true;
  }
  EXPECT_TRUE(hidden && shown) << "it blinks";
  world.Seconds(0.3);  // 2.92 s since the start: the blinking lasts two seconds after the delay
  EXPECT_TRUE(unit);
  // This brings the total to about 3.07 s, just past the removal.
  world.Seconds(0.15);
  EXPECT_FALSE(unit);
}

TEST_F(UnitAnimatorTest, WithoutRenderersTheUnitGoesRightAfterTheDelay) {
  Load();
  kl::Ref<kl::GameObject> unit = hero.object;
  hero.bridge->FlickerCoroutine(0.5f);
  world.Seconds(0.45);
  EXPECT_TRUE(unit);
  world.Seconds(0.1);
  EXPECT_FALSE(unit);
}

TEST_F(UnitAnimatorTest, EffectsAppearAtTheirHeightsAboveTheUnit) {
  Load();
  hero.object->transform().SetPosition({2, 0, 1});
  hero.bridge->HitEffect = kl::Resources::Load<kl::Prefab>("HitEffect");
  ASSERT_TRUE(hero.bridge->HitEffect) << "the shared hit effect prefab";
  // All three effects share one prefab, so the same name finds whichever was spawned.
  hero.bridge->DefendEffect = hero.bridge->HitEffect;
  hero.bridge->DustEffectLand = hero.bridge->HitEffect;
  struct Case {
    const char* show;  // the animation event
    float height;
  };
  for (const Case& c : {Case{"ShowHitEffect", 1.6f}, Case{"ShowDefendEffect", 1.3f},
                        Case{"ShowDustEffectLand", 0.13f}}) {
    hero.bridge->gameObject().SendMessage(c.show);
    kl::GameObject* effect = kl::GameObject::Find("HitEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->transform().Position().y, c.height, 1e-4);
    EXPECT_NEAR(effect->transform().Position().x, 2, 1e-4);
    // Find goes by name, so the effect must be gone before the next case or the old one could be
    // measured again; the frame lets the destruction take place.
    kl::Destroy(effect);
    world.Frames(1);
  }
}

TEST_F(UnitAnimatorTest, AnimationEventsReachTheHeroCombatAndAreLoggedWithoutIt) {
  // Loner has a state and an animator but no combat component, so its hit check has nowhere to go
  // and ends in the log.
  Load(R"(, {"name": "Loner", "components": [{"type": "UnitState"}],
             "children": [{"name": "Model", "components": [{"type": "UnitAnimator"}]}]})");
  hero.combat->lastAttack.CollSize = 1;
  // Set to true beforehand, so that reading false afterwards proves the call reached the combat
  // component.
  hero.combat->targetHit = true;
  EXPECT_TRUE(hero.bridge->isplayer);
  hero.bridge->Check4Hit();
  EXPECT_FALSE(hero.combat->targetHit) << "the impact test ran and found nothing";
  hero.state->SetState(UNITSTATE::PUNCH);
  hero.bridge->gameObject().SendMessage("Ready");
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE);
  auto* loner = kl::GameObject::Find("/Loner/Model")->GetComponent<UnitAnimator>();
  EXPECT_FALSE(loner->isplayer);
  loner->Check4Hit();
  EXPECT_EQ(world.LogLines().back(), "no enemy AI component found on gameObject: Loner");
}

TEST_F(UnitAnimatorTest, LeavingAMarkedStateDeliversReadyToTheUnit) {
  Load("", true);
  kl::Animator* controller = hero.bridge->animator.Get();
  ASSERT_NE(controller, nullptr);
  struct Case {
    bool notify;
    UNITSTATE after;
  };
  for (const Case& c : {Case{false, UNITSTATE::PUNCH}, Case{true, UNITSTATE::IDLE}}) {
    hero.state->SetState(UNITSTATE::PUNCH);
    StateMachineFunctions hook;
    hook.NotifyAnimatorOnFinish = c.notify;
    // The exit is called by hand, so no animation has to play; only the flag decides whether PUNCH
    // stays or Ready brings the unit to IDLE.
    hook.OnStateExit(*controller);
    EXPECT_EQ(hero.State(), c.after) << c.notify;
  }
}

TEST_F(UnitAnimatorTest, AProjectileAppearsAtTheMarkerFlyingTheHerosWayWithTheWeaponsHit) {
  Load(R"(, {"name": "Hand", "id": 60, "position": [0, 1.2, 0], "children": [
             {"name": "Muzzle", "position": [-0.5, 0, 0],
              "components": [{"type": "ProjectileSpawnPos"}]}]})");
  // The marker is found under this bone: 0 - 0.5 in x and 1.2 + 0 in y give the expected (-0.5,
  // 1.2, 0).
  hero.combat->weaponBone = kl::GameObject::Find("Hand");
  hero.combat->currentDirection = DIRECTION::Right;
  auto bat = std::make_shared<Weapon>();
  bat->damageObject.damage = 7;
  hero.combat->currentWeapon = bat;
  hero.bridge->SpawnProjectile("EnergyBall");
  kl::GameObject* ball = kl::GameObject::Find("EnergyBall");
  ASSERT_NE(ball, nullptr);
  auto* projectile = ball->GetComponent<Projectile>();
  EXPECT_EQ(projectile->direction, DIRECTION::Right);
  EXPECT_EQ(projectile->damage.damage, 7);
  EXPECT_EQ(ball->transform().Position(), kl::Vector3(-0.5f, 1.2f, 0));
}

}  // namespace
