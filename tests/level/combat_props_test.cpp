// The small combat props: health pick-ups, projectiles and breakable objects.
#include <gtest/gtest.h>

#include "core/HealthSystem.h"
#include "core/Projectile.h"
#include "level/BreakableObject.h"
#include "level/HealthPickup.h"
#include "level_scene.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

using level_test::json;
using level_test::Object;

// Records the hits it takes.
class PropHitRecorder : public kl::Component, public IDamagable<DamageObject> {
  KL_TYPE(PropHitRecorder)
 public:
  // One entry per hit, so a test can check the number of hits and their damage in one comparison.
  std::vector<int> damages;
  void Hit(DamageObject d) override { damages.push_back(d.damage); }
};
// Registration is what lets the scene JSON below name this type as a component.
KL_REGISTER(PropHitRecorder);

struct PickupCase {
  float distance;
  bool hasHealth;
  int hpAfter;  // with 10 of 20 and RestoreHP 15
  bool consumed;
};

class PickupTest : public ::testing::TestWithParam<PickupCase> {
 protected:
  kl::test::TestWorld world;
};

TEST_P(PickupTest, RestoresTheHeroWithinRangeClampedToMaximum) {
  const PickupCase& c = GetParam();
  json heroComponents = json::array();
  // Without this entry the hero has no HealthSystem at all, which is the case that must log a line
  // instead of healing.
  if (c.hasHealth) heroComponents.push_back({{"type", "HealthSystem"}, {"CurrentHp", 10}});
  json hero = Object("Hero", 1, {c.distance, 0, 0}, heroComponents);
  hero["tag"] = "Player";
  json pickup =
      Object("Pickup", 2, {0, 0, 0}, json::array({{{"type", "HealthPickup"}, {"RestoreHP", 15}}}));
  level_test::Load(world, {hero, pickup});
  world.Frames(2);
  // A consumed pick-up is gone from the scene. It goes even when the hero has no health to
  // restore.
  EXPECT_EQ(kl::GameObject::Find("Pickup") == nullptr, c.consumed);
  if (c.hasHealth) {
    EXPECT_EQ(kl::GameObject::Find("Hero")->GetComponent<HealthSystem>()->CurrentHp, c.hpAfter);
  } else {
    EXPECT_TRUE(kl::Log::Contains("Hero has no HealthSystem"));
  }
}

// 10 + 15 = 25 is cut to the maximum of 20. The range is exclusive: 0.99 is picked up and 1.0 is
// not. In the last row the 0 is not compared, as there is no health to read.
INSTANTIATE_TEST_SUITE_P(Ranges, PickupTest,
                         ::testing::Values(PickupCase{0.5f, true, 20, true},
                                           PickupCase{0.99f, true, 20, true},
                                           PickupCase{1.0f, true, 10, false},
                                           PickupCase{3.0f, true, 10, false},
                                           PickupCase{0.5f, false, 0, true}));

class ProjectileTest : public ::testing::Test {
 protected:
  // A projectile flying from x = 0 towards a target standing at x = -3.
  void Fly(const std::string& targetTag, bool destroyOnHit) {
    // Gravity is off so that the shot keeps its height of 1 and meets the target, which stands at
    // the same height.
    json projectile = Object("Shot", 1, {0, 1, 0},
                             json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                                          {{"type", "SphereCollider"}, {"radius", 0.2}},
                                          {{"type", "Projectile"},
                                           {"direction", "Right"},
                                           {"destroyOnHit", destroyOnHit},
                                           {"damage", {{"damage", 4}}}}}));
    // A kinematic body is not pushed by forces or collisions, so the target stays at x = -3.
    json target = Object("Target", 10, {-3, 1, 0},
                         json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                      {{"type", "BoxCollider"}},
                                      {{"type", "PropHitRecorder"}}}));
    target["tag"] = targetTag;
    level_test::Load(world, {projectile, target});
    recorder = kl::GameObject::Find("Target")->GetComponent<PropHitRecorder>();
  }
  kl::test::TestWorld world;
  PropHitRecorder* recorder = nullptr;
};

TEST_F(ProjectileTest, FliesAlongItsDirectionAndHitsAnEnemyOnce) {
  Fly("Enemy", false);
  world.Frames(3);
  EXPECT_LT(kl::GameObject::Find("Shot")->transform().Position().x, -0.1f) << "Right is -x";
  // The scene does not ask for a trigger collider, so the projectile has made it one itself. That
  // is how it can pass through what it hits.
  EXPECT_TRUE(kl::GameObject::Find("Shot")->GetComponent<kl::SphereCollider>()->isTrigger);
  world.Seconds(1);
  // The shot goes on through the target, yet the list holds a single 4, so one target is not hit
  // again on the way.
  EXPECT_EQ(recorder->damages, std::vector<int>{4});
  EXPECT_NE(kl::GameObject::Find("Shot"), nullptr) << "without destroyOnHit it flies on";
}

TEST_F(ProjectileTest, DestroyOnHitRemovesItAtTheFirstEnemy) {
  Fly("Enemy", true);
  world.Seconds(1);
  EXPECT_EQ(recorder->damages.size(), 1u);
  EXPECT_EQ(kl::GameObject::Find("Shot"), nullptr);
}

class ProjectileMissTest : public ProjectileTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(ProjectileMissTest, PassesThroughAnythingNotTaggedEnemy) {
  // destroyOnHit is on, so a wrongly counted hit would show twice: in the recorder and by the shot
  // being gone.
  Fly(GetParam(), true);
  world.Seconds(1);
  EXPECT_TRUE(recorder->damages.empty());
  EXPECT_NE(kl::GameObject::Find("Shot"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tags, ProjectileMissTest, ::testing::Values("Player", "Untagged"));

class BreakableTest : public ::testing::Test {
 protected:
  // The crate stands at x = 2 and the attacker at x = 5, so blows come from the side of larger x.
  // The type is set here, and tests pass only the fields they care about.
  BreakableObject* Make(json fields) {
    fields["type"] = "BreakableObject";
    level_test::Load(world, {Object("Crate", 1, {2, 0, 0}, json::array({fields})),
                             Object("Attacker", 5, {5, 0, 0})});
    return kl::FindObjectOfType<BreakableObject>();
  }
  DamageObject Blow() { return DamageObject(1, kl::GameObject::Find("Attacker")); }
  int Count(const char* name) {
    int n = 0;
    for (auto* t : kl::FindObjectsOfType<kl::Transform>())
      (void)t;
    // Dropped items are counted through their Rigidbody, so a prefab without one would count as 0
    // however often it is spawned.
    for (auto* c : kl::FindObjectsOfType<kl::Rigidbody>())
      n += c->gameObject().Name() == name;
    return n;
  }
  kl::test::TestWorld world;
};

TEST_F(BreakableTest, MovesToTheDestroyableLayerWhenItFirstRuns) {
  BreakableObject* crate = Make({});
  EXPECT_EQ(crate->gameObject().Layer(), kl::Layers::NameToLayer("DestroyableObject"));
}

TEST_F(BreakableTest, WithSpawnChanceZeroTheItemNeverDrops) {
  BreakableObject* crate = Make({{"spawnItem", "SampleItem"}, {"spawnChance", 0}});
  // destroyOnHit is not set in the drop tests, so the same crate can take all the blows.
  for (int i = 0; i < 30; ++i)
    crate->Hit(Blow());
  EXPECT_EQ(Count("SampleItem"), 0);
}

TEST_F(BreakableTest, WithTheDefaultChanceEveryHitDropsTheItem) {
  // No spawnChance is given, and 30 items from 30 hits show that the default acts as certainty.
  BreakableObject* crate = Make({{"spawnItem", "SampleItem"}});
  for (int i = 0; i < 30; ++i)
    crate->Hit(Blow());
  EXPECT_EQ(Count("SampleItem"), 30);
}

TEST_F(BreakableTest, AHalfChanceDropsSometimes) {
  BreakableObject* crate = Make({{"spawnItem", "SampleItem"}, {"spawnChance", 50}});
  for (int i = 0; i < 100; ++i)
    crate->Hit(Blow());
  // At an even chance 100 hits give 50 drops on average with a standard deviation of 5, so the
  // limits of 20 and 80 are six deviations away and chance alone practically never breaks them.
  EXPECT_GT(Count("SampleItem"), 20);
  EXPECT_LT(Count("SampleItem"), 80);
}

TEST_F(BreakableTest, TheDroppedItemIsThrownUpwards) {
  BreakableObject* crate = Make({{"spawnItem", "SampleItem"}});
  crate->Hit(Blow());
  world.Frames(3);
  auto* item = kl::GameObject::Find("SampleItem");
  ASSERT_NE(item, nullptr);
  // The crate stands at y = 0, so the item has to have risen within three frames.
  EXPECT_GT(item->transform().Position().y, 0.05f);
}

TEST_F(BreakableTest, RemainsFaceAwayFromTheAttackerAndTheObjectGoesWhenDestroyOnHit) {
  BreakableObject* crate =
      Make({{"destroyedGO", "SampleRemains"}, {"orientToImpactDir", true}, {"destroyOnHit", true}});
  crate->Hit(Blow());
  // The crate is looked for only after a frame has run, which gives its removal time to take
  // effect.
  world.Frames(1);
  kl::GameObject* remains = kl::GameObject::Find("SampleRemains");
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->transform().Position(), kl::Vector3(2, 0, 0));
  // The attacker is 3 units away along x, yet the remains' forward axis comes out along z, at
  // right angles to the blow. Keep this in mind when changing the orientation or the prefab.
  EXPECT_NEAR(remains->transform().Forward().z, 1.0f, 1e-4f) << "attacker at larger x: along +z";
  EXPECT_EQ(kl::GameObject::Find("Crate"), nullptr);
}

}  // namespace
