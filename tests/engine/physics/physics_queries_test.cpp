// Overlap tests and ray casts as the units use them: the ground test under a hero's feet, the
// hit box of an attack on the enemy layer, rays down for pits; triggers never show up in them.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_scene.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

using kl::LayerMask;
using kl::Vector3;
using kl::test::Box;
using kl::test::Ground;
using kl::test::json;
using kl::test::LoadObjects;
using kl::test::TestWorld;
using kl::test::Unit;

std::vector<std::string> Names(const std::vector<kl::Collider*>& colliders) {
  std::vector<std::string> names;
  for (kl::Collider* c : colliders)
    names.push_back(c->gameObject().Name());
  std::sort(names.begin(), names.end());
  return names;
}

// The hero's ground test: a capsule from the capsule's centre down to radius - 0.1 above the
// feet, with the capsule's radius, so it reaches 0.1 below them.
bool GroundTest(Vector3 feet, const kl::CapsuleCollider& capsule, LayerMask ground) {
  return kl::Physics::CheckCapsule(
      feet + capsule.center, feet + Vector3(0, capsule.radius - 0.1f, 0), capsule.radius, ground);
}

TEST(PhysicsQueries, TheGroundTestHoldsOnTheGroundAndNotAFifthOfAUnitAboveIt) {
  TestWorld world;
  LoadObjects(world, {Ground(), Unit("Hero", "Player", {0, 2, 0})});
  world.Seconds(1.5);  // fallen and resting
  kl::GameObject& hero = *kl::GameObject::Find("Hero");
  const auto& capsule = *hero.GetComponent<kl::CapsuleCollider>();
  LayerMask ground = LayerMask::GetMask({"Environment"});
  Vector3 feet = hero.transform().Position();

  const struct {
    float above;
    bool grounded;
  } cases[] = {{0.0f, true}, {0.05f, true}, {0.2f, false}, {1.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.above);
    EXPECT_EQ(GroundTest(feet + Vector3(0, c.above, 0), capsule, ground), c.grounded);
    EXPECT_EQ(kl::Physics::OverlapCapsule(feet + Vector3(0, c.above + 1, 0),
                                          feet + Vector3(0, c.above + 0.4f, 0), 0.5f, ground)
                  .size(),
              c.grounded ? 1u : 0u);
  }
  // Its own capsule is on the player layer, which the ground mask leaves out; with it, the test
  // finds the hero wherever the ground is.
  EXPECT_TRUE(GroundTest(feet + Vector3(0, 0.2f, 0), capsule, LayerMask::GetMask({"Player"})));
}

TEST(PhysicsQueries, AnOverlapBoxOnTheEnemyLayerFindsEnemiesButNotTheHeroNorTriggers) {
  TestWorld world;
  json hero = Unit("Hero", "Player", {0, 0, 0});
  hero["tag"] = "Player";
  LoadObjects(
      world, {Ground(), hero, Unit("Thug", "Enemy", {1.2f, 0, 0}),
              Unit("Boss", "Enemy", {-1.2f, 0, 0}), Unit("Lurker", "Enemy", {0, 0, 1.8f}),
              Unit("Far", "Enemy", {8, 0, 0}), Box("Sensor", "Enemy", {0, 1, 0}, {1, 1, 1}, true)});
  // A hit box around the hero, as an attack's impact frame tests it.
  auto hit = [](LayerMask mask) {
    return Names(
        kl::Physics::OverlapBox({0, 1, 0}, {2, 0.5f, 1}, kl::Quaternion::Identity(), mask));
  };
  EXPECT_EQ(hit(LayerMask::GetMask({"Enemy"})), (std::vector<std::string>{"Boss", "Thug"}));
  EXPECT_EQ(hit(LayerMask::GetMask({"Player"})), (std::vector<std::string>{"Hero"}));
  EXPECT_EQ(hit(LayerMask::GetMask({"Enemy", "Player"})),
            (std::vector<std::string>{"Boss", "Hero", "Thug"}));
  EXPECT_TRUE(hit(LayerMask::GetMask({"DestroyableObject"})).empty());

  // Turned by 90 degrees about Y, a long thin box reaches along Z instead of X.
  EXPECT_EQ(
      Names(kl::Physics::OverlapBox({0, 1, 0}, {2, 0.5f, 0.2f}, kl::Quaternion::Euler(0, 90, 0),
                                    LayerMask::GetMask({"Enemy"}))),
      (std::vector<std::string>{"Lurker"}));
}

TEST(PhysicsQueries, ARayHitsTheGroundOnlyWithinItsLength) {
  TestWorld world;
  LoadObjects(world, {Ground(), Box("Sensor", "Environment", {0, 0.5f, 0}, {4, 0.5f, 4}, true)});
  LayerMask ground = LayerMask::GetMask({"Environment"});
  const struct {
    float length;
    bool hits;
  } cases[] = {{1.0f, false}, {1.09f, false}, {1.11f, true}, {5.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    kl::RaycastHit hit;
    hit.distance = -1;
    bool hits = kl::Physics::Raycast({0.3f, 1.1f, 0.2f}, {0, -2, 0}, c.length, ground, &hit);
    EXPECT_EQ(hits, c.hits);
    if (!hits) {
      EXPECT_EQ(hit.distance, -1);  // untouched on a miss
      continue;
    }
    // Through the trigger, onto the ground's top face.
    EXPECT_NEAR(hit.distance, 1.1f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.3f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0.2f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().Name(), "Ground");
  }
  EXPECT_FALSE(kl::Physics::Raycast({0, 1.1f, 0}, {0, -1, 0}, 5, LayerMask::GetMask({"Enemy"})));
  EXPECT_FALSE(kl::Physics::Raycast({0, 1.1f, 0}, {0, 0, 0}, 5, ground));
  EXPECT_FALSE(kl::Physics::Raycast({0, 1.1f, 0}, {0, -1, 0}, -5, ground));
}

// A street is one long floor: a ray down onto it finds it anywhere along its length (the
// enemies' pit probe stopped them at holes that were not there).
TEST(PhysicsQueries, ARayDownFindsALongFloorAllAlongIt) {
  TestWorld world;
  LoadObjects(world, {Box("Street", "Environment", {-67.5f, -0.5f, 0}, {135, 1, 4.6f})});
  LayerMask ground = LayerMask::GetMask({"Environment"});
  int misses = 0;
  for (float x = -134.5f; x < -0.5f; x += 0.01f)
    if (!kl::Physics::Raycast({x, 0.3f, -1.85f}, {0, -1, 0}, 1.0f, ground)) ++misses;
  EXPECT_EQ(misses, 0);
}

TEST(PhysicsQueries, SpheresFindWallsAndCollidersEnabledSinceTheLastStep) {
  TestWorld world;
  LoadObjects(world, {Ground(), Box("Wall", "Environment", {3, 1, 0}, {1, 2, 10})});
  LayerMask walls = LayerMask::GetMask({"Environment"});
  EXPECT_TRUE(kl::Physics::CheckSphere({2.2f, 1, 0}, 0.5f, walls));
  EXPECT_FALSE(kl::Physics::CheckSphere({1.9f, 1, 0}, 0.5f, walls));

  // A wall created now, before any step, is found at once; a disabled one is not.
  kl::GameObject* late = kl::GameObject::Create("Late");
  late->SetLayer(kl::Layers::NameToLayer("Environment"));
  late->transform().SetPosition({-3, 1, 0});
  late->AddComponent<kl::BoxCollider>()->size = {1, 2, 10};
  EXPECT_EQ(Names(kl::Physics::OverlapSphere({-2.2f, 1, 0}, 0.5f, walls)),
            (std::vector<std::string>{"Late"}));
  late->GetComponent<kl::BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(kl::Physics::CheckSphere({-2.2f, 1, 0}, 0.5f, walls));
}

TEST(PhysicsQueries, BoundsFollowTheTransformWithScaleAndRotation) {
  TestWorld world;
  json capsule = Unit("Hero", "Player", {2, 0, 0});
  json box = Box("Crate", "Default", {0, 3, 0}, {1, 2, 4});
  box["scale"] = kl::test::At({2, 1, 1});
  box["rotation"] = kl::test::At({0, 90, 0});
  LoadObjects(world, {capsule, box});

  kl::Bounds hero = kl::GameObject::Find("Hero")->GetComponent<kl::Collider>()->Bounds();
  EXPECT_NEAR(hero.center.x, 2, 1e-5f);
  EXPECT_NEAR(hero.center.y, 1, 1e-5f);
  EXPECT_NEAR(hero.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(hero.extents.y, 1.0f, 1e-5f);  // half its height

  auto* crate = kl::GameObject::Find("Crate")->GetComponent<kl::Collider>();
  kl::Bounds b = crate->Bounds();
  EXPECT_NEAR(b.center.y, 3, 1e-5f);
  EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);  // the local Z size, turned onto X
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);  // the local X size, doubled by the scale
  // The simulation holds the same box: a probe just inside each face touches it.
  LayerMask mask = LayerMask::GetMask({"Default"});
  EXPECT_TRUE(kl::Physics::CheckSphere({1.95f, 3, 0}, 0.01f, mask));
  EXPECT_FALSE(kl::Physics::CheckSphere({2.05f, 3, 0}, 0.01f, mask));
  EXPECT_TRUE(kl::Physics::CheckSphere({0, 3, 0.95f}, 0.01f, mask));
  EXPECT_FALSE(kl::Physics::CheckSphere({0, 3, 1.05f}, 0.01f, mask));

  crate->SetEnabled(false);
  EXPECT_EQ(crate->Bounds().extents, Vector3::Zero());
}

}  // namespace
