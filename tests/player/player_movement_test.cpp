// Walking, facing and jumping on the 2.5D floor: screen right is world -X, screen up is -Z.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "player/hero_fixture.h"
#include "player/input/InputManager.h"
#include "support/test_world.h"

namespace {

using hero_test::Hero;
using kl::Vector2;
using kl::Vector3;

class HeroMovementTest : public ::testing::Test {
 protected:
  // Five frames let the hero settle before a test reads its position. The hero is looked up again
  // after each load.
  void Load(const std::string& extra = "") {
    world.LoadSceneJson(hero_test::HeroScene(extra));
    world.Frames(5);
    hero = Hero::Find();
  }
  // Holds a direction for `frames` frames, as the input manager raises it each frame.
  void Hold(Vector2 dir, int frames) {
    // The event is raised before each frame so that this frame moves by it. Raising it again and
    // again matters, as the manager does the same while a stick is held.
    for (int i = 0; i < frames; ++i) {
      InputManager::InputEvent(dir);
      world.Frames(1);
    }
  }
  kl::test::TestWorld world;
  Hero hero;
};

TEST_F(HeroMovementTest, InputMovesAlongTheScreenAxesAndTurnsTheHero) {
  Load();
  struct Case {
    Vector2 input;
    Vector3 way;  // sign of the motion per axis
    DIRECTION facing;
  };
  // The order of the cases matters: vertical input does not turn the hero, so the last two expect
  // Left only because the second case left it so.
  for (const Case& c :
       {Case{{1, 0}, {-1, 0, 0}, DIRECTION::Right}, Case{{-1, 0}, {1, 0, 0}, DIRECTION::Left},
        Case{{0, 1}, {0, 0, -1}, DIRECTION::Left}, Case{{0, -1}, {0, 0, 1}, DIRECTION::Left}}) {
    Vector3 start = hero.Position();
    Hold(c.input, 30);
    Vector3 moved = hero.Position() - start;
    EXPECT_EQ(hero.State(), UNITSTATE::WALK);
    // Thirty frames are half a second. At 3 units per second that is 1.5 units sideways, and at
    // 1.5 units per second 0.75 in depth; the tolerance allows for starting up.
    EXPECT_NEAR(moved.x, c.way.x * 3.0f * 0.5f, 0.15f) << c.input.x << "," << c.input.y;
    EXPECT_NEAR(moved.z, c.way.z * 1.5f * 0.5f, 0.1f) << c.input.x << "," << c.input.y;
    EXPECT_EQ(hero.movement->currentDirection, c.facing);
    Vector3 forward = hero.object->transform().Forward();
    // The enum's number doubles as the sign of the heading, so this check depends on the values
    // given to Left and Right.
    EXPECT_NEAR(forward.z, -static_cast<float>(c.facing), 1e-3) << "turned to face it";
    // Brings the hero to rest, so the next case does not begin with leftover motion.
    Hold({0, 0}, 10);
  }
}

TEST_F(HeroMovementTest, WithoutInputTheHeroStopsButKeepsFalling) {
  Load();
  Hold({1, 0}, 10);
  // No frame follows, so the velocity is read just as the event computed it: nothing sideways, and
  // the body's current fall plus one fixed step of gravity.
  InputManager::InputEvent({0, 0});
  kl::Rigidbody* rb = hero.object->GetComponent<kl::Rigidbody>();
  EXPECT_EQ(hero.movement->fixedVelocity.x, 0);
  EXPECT_FLOAT_EQ(hero.movement->fixedVelocity.y,
                  rb->Velocity().y + kl::Physics::Gravity().y * kl::Time::FixedDeltaTime());
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE);
}

TEST_F(HeroMovementTest, AWallInFrontStopsTheHero) {
  // Centred at x = -0.6 and 0.4 wide, so its near face is at x = -0.4, in the way of a hero
  // walking right.
  Load(R"(, {"name": "Wall", "layer": "Environment", "position": [-0.6, 1, 0],
             "components": [{"type": "BoxCollider", "size": [0.4, 4, 4]}]})");
  Vector3 start = hero.Position();
  // Unhindered, twenty frames at 3 units per second would cover about one unit, far more than the
  // 0.01 allowed below.
  Hold({1, 0}, 20);
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE);
  EXPECT_NEAR(hero.Position().x, start.x, 0.01f);
  EXPECT_TRUE(hero.movement->WallInFront());
  Hold({-1, 0}, 10);
  EXPECT_GT(hero.Position().x, start.x) << "walking away from it is free";
}

TEST_F(HeroMovementTest, OutsideTheCameraViewOnlyVerticalInputMovesAlongTheCameraLine) {
  // A camera 10 units behind the hero's line, looking along -Z.
  Load(R"(, {"name": "Cam", "tag": "MainCamera", "position": [0, 1, 10], "rotation": [0, 180, 0],
             "components": [{"type": "Camera"}]})");
  EXPECT_TRUE(hero.movement->PlayerInsideCamViewArea());
  // Placed beyond the edge by hand, because walking there is what the view check prevents.
  hero.object->transform().SetPosition({-16.0f, 0, 0});  // beyond the edge by more than a step
  Hold({1, 0}, 3);
  EXPECT_FALSE(hero.movement->PlayerInsideCamViewArea());
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE);
  Vector3 p = hero.Position();
  // Raised without a frame, so the position stored just above is still the one the velocity is
  // computed from.
  InputManager::InputEvent({0, 1});
  EXPECT_FLOAT_EQ(hero.movement->fixedVelocity.x, p.x - 0);   // y × (P.x − C.x)
  EXPECT_FLOAT_EQ(hero.movement->fixedVelocity.z, p.z - 10);  // y × (P.z − C.z)
  EXPECT_LT(hero.movement->fixedVelocity.z, -9.9f);

  // Knocked out past the edge, the hero may still walk back towards the camera, facing it.
  Hold({-1, 0}, 30);
  // Thirty frames at 3 units per second give about 1.5 units, so more than one is expected even
  // with a slow start.
  EXPECT_GT(hero.Position().x, p.x + 1);
  EXPECT_EQ(hero.State(), UNITSTATE::WALK);
}

TEST_F(HeroMovementTest, AJumpRisesLandsAndRecoversBeforeAcceptingInput) {
  Load();
  InputManager::CombatInputEvent(INPUTACTION::JUMP);
  EXPECT_EQ(hero.State(), UNITSTATE::JUMPING);
  EXPECT_TRUE(hero.movement->jumpInProgress);
  world.Frames(20);
  EXPECT_GT(hero.Position().y, 0.5f);
  ASSERT_TRUE(world.RunUntil([&] { return hero.State() == UNITSTATE::LAND; }, 3));
  EXPECT_FALSE(hero.movement->jumpInProgress);
  Vector3 landed = hero.Position();
  // Three frames are 0.05 s, half of the recovery time. With the five below it comes to about 0.13
  // s, just past the 0.1 s.
  Hold({1, 0}, 3);
  EXPECT_EQ(hero.State(), UNITSTATE::LAND) << "no movement during landing recovery";
  EXPECT_NEAR(hero.Position().x, landed.x, 0.01f);
  Hold({1, 0}, 5);
  EXPECT_EQ(hero.State(), UNITSTATE::WALK) << "0.1 s later the hero walks again";
}

TEST_F(HeroMovementTest, JumpIsRefusedInTheAirWhenDeadAndOutsideMovementStates) {
  Load();
  struct Case {
    const char* why;
    std::function<void()> arrange;
  };
  // The lambdas reach the hero through the fixture, so they act on the one found after the reload
  // and not on the one present when the table was built.
  for (const Case& c :
       {Case{"punching", [&] { hero.state->SetState(UNITSTATE::PUNCH); }},
        Case{"dead", [&] { hero.movement->Death(); }},
        Case{"airborne",
             [&] {
               hero.object->transform().SetPosition({0, 3, 0});
             }},
        Case{"already jumping", [&] { hero.state->SetState(UNITSTATE::JUMPING); }}}) {
    // A fresh scene for each case, because a death or a changed state would carry over into the
    // next and hide its own reason.
    world.LoadSceneJson(hero_test::HeroScene());
    world.Frames(5);
    hero = Hero::Find();
    c.arrange();
    // No frame runs after the arrangement, so the lifted hero has not started to fall and the set
    // states are still in force.
    InputManager::CombatInputEvent(INPUTACTION::JUMP);
    EXPECT_FALSE(hero.movement->jumpInProgress) << c.why;
  }
}

TEST_F(HeroMovementTest, AirControlIsCappedAndIgnoresSmallInput) {
  Load();
  InputManager::CombatInputEvent(INPUTACTION::JUMP);
  world.Frames(6);
  ASSERT_TRUE(hero.movement->jumpInProgress);
  Vector3 forward = hero.object->transform().Forward();
  kl::Rigidbody* rb = hero.object->GetComponent<kl::Rigidbody>();
  Hold({0.4f, 0}, 5);
  EXPECT_NEAR(rb->Velocity().x, 0, 1e-4) << "|x| < 0.5 rounds to no push";
  EXPECT_EQ(hero.object->transform().Forward(), forward) << "and no turn";
  // Screen right is -X, so the greatest speed is the lowest value, hence the minimum.
  float fastest = 0;
  // Ends on landing, since walking speed on the ground would otherwise be mixed into the
  // measurement.
  for (int i = 0; i < 40 && hero.movement->jumpInProgress; ++i) {
    Hold({1, 0}, 1);
    fastest = std::min(fastest, rb->Velocity().x);
  }
  // Both bounds are needed: this one shows that the push works at all, the next that it stops at
  // AirMaxSpeed.
  EXPECT_LT(fastest, -1.0f);
  EXPECT_GE(fastest, -hero.movement->AirMaxSpeed - 1e-4f);
}

TEST_F(HeroMovementTest, APendingVelocityWaitsOutsideMovementStates) {
  Load();
  // Set straight on the state with no attack behind it, so nothing is scheduled that would end it
  // during the ten frames.
  hero.state->SetState(UNITSTATE::PUNCH);
  hero.movement->SetVelocity({-3, 0, 0});
  world.Frames(10);
  // The flag stays up while the velocity waits, and falls only once the velocity has been applied
  // in a movement state.
  EXPECT_TRUE(hero.movement->updateVelocity);
  EXPECT_NEAR(hero.Position().x, 0, 0.01f);
  hero.state->SetState(UNITSTATE::IDLE);
  world.Frames(10);
  EXPECT_FALSE(hero.movement->updateVelocity);
  // Ten frames at -3 would cover half a unit; less is asked for, since the idle hero may be slowed
  // again.
  EXPECT_LT(hero.Position().x, -0.2f);
}

TEST_F(HeroMovementTest, LookToDirIgnoresAnythingButLeftAndRight) {
  Load();
  hero.movement->SetDirection(DIRECTION::Left);
  // Lets the turn finish first, so the rotation stored below is at rest and can be compared
  // exactly.
  world.Frames(30);
  hero.movement->SetDirection(DIRECTION::Left);
  kl::Quaternion before = hero.object->transform().Rotation();
  for (DIRECTION d : {DIRECTION::Up, DIRECTION::Down, DIRECTION::None}) {
    hero.movement->LookToDir(d);
    EXPECT_EQ(hero.object->transform().Rotation(), before);
    EXPECT_EQ(hero.movement->currentDirection, DIRECTION::Left);
  }
}

}  // namespace
