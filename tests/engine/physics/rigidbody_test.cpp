// Bodies in the simulation: falling and resting, velocities taking effect at the next fixed
// step, transforms moving bodies, and the switches that change how a body moves.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "physics_scene.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

using kl::Vector3;
using kl::test::Box;
using kl::test::Ground;
using kl::test::json;
using kl::test::LoadObjects;
using kl::test::TestWorld;
using kl::test::Unit;

kl::Rigidbody* BodyOf(const char* name) {
  return kl::GameObject::Find(name)->GetComponent<kl::Rigidbody>();
}

TEST(Rigidbody, ACapsuleBodyFallsAndComesToRestOnTheGround) {
  TestWorld world;
  LoadObjects(world, {Ground(), Unit("Hero", "Player", {0, 3, 0})});
  kl::Transform& hero = kl::GameObject::Find("Hero")->transform();

  world.Seconds(0.25);
  float falling = hero.Position().y;
  EXPECT_LT(falling, 3.0f - 0.2f);  // about 0.3 after a quarter second of free fall
  EXPECT_LT(BodyOf("Hero")->Velocity().y, -1.5f);

  world.Seconds(2);
  EXPECT_NEAR(hero.Position().y, 0.0f, 0.03f);  // feet on the ground's top face
  EXPECT_NEAR(BodyOf("Hero")->Velocity().Magnitude(), 0.0f, 0.05f);
  EXPECT_NEAR(hero.Position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(hero.Position().z, 0.0f, 1e-3f);
}

// Sets a velocity from Update in the frame it is armed, and records where the body was at the
// end of that frame.
class Pusher : public kl::Component {
  KL_TYPE(Pusher)
 public:
  bool armed = false;
  Vector3 velocity;
  Vector3 endOfFramePosition;
  unsigned long long stepsWhenSet = 0;
  void Update() override {
    if (!armed) return;
    armed = false;
    GetComponent<kl::Rigidbody>()->SetVelocity(velocity);
    stepsWhenSet = kl::World::Current().time().fixedStep;
  }
  void LateUpdate() override { endOfFramePosition = transform().Position(); }
};
KL_REGISTER(Pusher);

TEST(Rigidbody, AVelocitySetInAFrameMovesTheBodyFromTheNextFixedStepOn) {
  TestWorld world;
  json floating = Unit("Mover", "Player", {0, 5, 0}, json::array({{{"type", "Pusher"}}}));
  floating["components"][0]["useGravity"] = false;
  LoadObjects(world, {floating});
  world.Frames(3);
  auto* pusher = kl::GameObject::Find("Mover")->GetComponent<Pusher>();
  kl::Rigidbody* body = BodyOf("Mover");
  kl::TimeState& time = world.world().time();

  pusher->velocity = {2, 0, 0};
  pusher->armed = true;
  world.Frames(1);
  EXPECT_EQ(pusher->endOfFramePosition.x, 0.0f);  // not moved in the frame it was set
  EXPECT_EQ(body->Velocity().x, 2.0f);            // but it reads back at once
  EXPECT_EQ(time.fixedStep, pusher->stepsWhenSet);

  while (time.fixedStep == pusher->stepsWhenSet)
    world.Frames(1);
  unsigned long long steps = time.fixedStep - pusher->stepsWhenSet;
  EXPECT_NEAR(pusher->endOfFramePosition.x, 2.0f * 0.02f * static_cast<float>(steps), 1e-5f);
  EXPECT_NEAR(pusher->endOfFramePosition.y, 5.0f, 1e-6f);  // no gravity
}

TEST(Rigidbody, SettingTheTransformMovesTheBodyAndItStaysThere) {
  TestWorld world;
  LoadObjects(world, {Ground(), Unit("Hero", "Player", {0, 0.01f, 0})});
  world.Seconds(0.5);
  kl::Transform& hero = kl::GameObject::Find("Hero")->transform();

  hero.SetPosition({5, 0.01f, -3});
  world.Seconds(0.5);
  EXPECT_NEAR(hero.Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(hero.Position().z, -3.0f, 1e-3f);
  EXPECT_NEAR(hero.Position().y, 0.0f, 0.03f);
  // The body is really there: a ray down onto the player layer finds it at its new place.
  kl::RaycastHit hit;
  ASSERT_TRUE(kl::Physics::Raycast({5, 5, -3}, Vector3::Down(), 10,
                                   kl::LayerMask::GetMask({"Player"}), &hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 0.03f);
}

TEST(Rigidbody, GravityKinematicAndDisabledBodiesStayWhereTheyAre) {
  struct Case {
    const char* what;
    void (*setUp)(kl::GameObject&);
  };
  const Case cases[] = {
      {"without gravity",
       [](kl::GameObject& g) { g.GetComponent<kl::Rigidbody>()->useGravity = false; }},
      {"kinematic", [](kl::GameObject& g) { g.GetComponent<kl::Rigidbody>()->isKinematic = true; }},
      {"body disabled: its collider is static",
       [](kl::GameObject& g) { g.GetComponent<kl::Rigidbody>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld world;
    LoadObjects(world, {Ground(), Unit("Hero", "Player", {0, 3, 0})});
    kl::GameObject& hero = *kl::GameObject::Find("Hero");
    c.setUp(hero);
    world.Seconds(1);
    EXPECT_NEAR(hero.transform().Position().y, 3.0f, 1e-4f);
    // Still solid where it stands.
    EXPECT_TRUE(kl::Physics::CheckSphere({0, 4, 0}, 0.1f, kl::LayerMask::GetMask({"Player"})));
  }
}

TEST(Rigidbody, ATimeScaleOfZeroStopsTheSimulationAndAHalfSlowsIt) {
  TestWorld world;
  json floating = Unit("Mover", "Player", {0, 5, 0});
  floating["components"][0]["useGravity"] = false;
  LoadObjects(world, {floating});
  BodyOf("Mover")->SetVelocity({1, 0, 0});
  kl::Transform& mover = kl::GameObject::Find("Mover")->transform();

  kl::Time::SetTimeScale(0);
  world.Seconds(1);
  EXPECT_EQ(mover.Position().x, 0.0f);

  kl::Time::SetTimeScale(0.5f);
  world.Seconds(2);  // one second of game time
  EXPECT_NEAR(mover.Position().x, 1.0f, 0.021f);
}

TEST(Rigidbody, BodiesFallByTheGravitySetting) {
  TestWorld world;
  EXPECT_EQ(kl::Physics::Gravity(), Vector3(0, -9.81f, 0));
  kl::Physics::SetGravity({0, -20, 0});
  LoadObjects(world, {Unit("Hero", "Player", {0, 50, 0})});
  unsigned long long before = world.world().time().fixedStep;
  world.Seconds(0.5);
  float steps = static_cast<float>(world.world().time().fixedStep - before);
  EXPECT_NEAR(BodyOf("Hero")->Velocity().y, -20.0f * 0.02f * steps, 1e-3f);
}

TEST(Rigidbody, IgnoredLayerPairsPassThroughEachOther) {
  TestWorld world;
  kl::Physics::IgnoreLayerCollision(kl::Layers::NameToLayer("Player"),
                                    kl::Layers::NameToLayer("Environment"));
  LoadObjects(world,
              {Ground(), Unit("Hero", "Player", {0, 1, 0}), Unit("Enemy", "Enemy", {3, 1, 0})});
  world.Seconds(1);
  EXPECT_LT(kl::GameObject::Find("Hero")->transform().Position().y, -2.0f);
  EXPECT_NEAR(kl::GameObject::Find("Enemy")->transform().Position().y, 0.0f, 0.03f);

  // Collision switched back on: the next body stops on the ground again.
  kl::Physics::IgnoreLayerCollision(kl::Layers::NameToLayer("Player"),
                                    kl::Layers::NameToLayer("Environment"), false);
  kl::GameObject::Find("Hero")->transform().SetPosition({0, 1, 0});
  world.Seconds(1);
  EXPECT_NEAR(kl::GameObject::Find("Hero")->transform().Position().y, 0.0f, 0.03f);
}

TEST(Rigidbody, CollidersOnChildObjectsArePartOfTheBody) {
  TestWorld world;
  json unit = Unit("Hero", "Player", {0, 3, 0});
  // A box hanging below the capsule: the body now rests on the box.
  unit["children"] = json::array({Box("Foot", "Player", {0, -0.5f, 0}, {1, 1, 1})});
  LoadObjects(world, {Ground(), unit});
  world.Seconds(2);
  EXPECT_NEAR(kl::GameObject::Find("Hero")->transform().Position().y, 1.0f, 0.03f);
  auto found = kl::Physics::OverlapSphere({0, 0.5f, 0}, 0.1f, kl::LayerMask::GetMask({"Player"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().Name(), "Foot");
  EXPECT_EQ(found[0]->AttachedRigidbody(), BodyOf("Hero"));
}

}  // namespace
