// Trigger entries: once per entry, to both sides, after the step; again after leaving; at the
// next step for a collider that becomes enabled or a trigger while it overlaps; never for
// disabled colliders, inactive objects or static geometry.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "physics_scene.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

using kl::test::Box;
using kl::test::Ground;
using kl::test::json;
using kl::test::LoadObjects;
using kl::test::TestWorld;
using kl::test::Unit;

std::vector<std::string>& Entries() {
  static std::vector<std::string> entries;
  return entries;
}

// Records "self<-other" and the fixed step it came in.
class TriggerRecorder : public kl::Component {
  KL_TYPE(TriggerRecorder)
 public:
  unsigned long long step = 0;
  void OnTriggerEnter(kl::Collider& other) override {
    Entries().push_back(gameObject().Name() + "<-" + other.gameObject().Name());
    step = kl::World::Current().time().fixedStep;
  }
};
KL_REGISTER(TriggerRecorder);

// Destroys whatever enters, as a kill volume does.
class Destroyer : public kl::Component {
  KL_TYPE(Destroyer)
 public:
  void OnTriggerEnter(kl::Collider& other) override { kl::Destroy(&other.gameObject()); }
};
KL_REGISTER(Destroyer);

json Recorder() {
  return {{"type", "TriggerRecorder"}};
}

// A trigger box 2 units wide standing on the ground at x = 5, with a recorder.
json Zone(json extra = json::array()) {
  json zone = Box("Zone", "Default", {5, 1, 0}, {2, 2, 2}, true);
  zone["components"].push_back(Recorder());
  for (auto& c : extra)
    zone["components"].push_back(c);
  return zone;
}

json Hero(kl::Vector3 feet) {
  return Unit("Hero", "Player", feet, json::array({Recorder()}));
}

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override { Entries().clear(); }
  kl::Transform& HeroTransform() { return kl::GameObject::Find("Hero")->transform(); }
  TestWorld world;
};

TEST_F(TriggerTest, AnEntryIsReportedOnceToBothSidesAndAgainAfterLeaving) {
  LoadObjects(world, {Ground(), Zone(), Hero({0, 0, 0})});
  world.Seconds(0.2);
  EXPECT_TRUE(Entries().empty());

  HeroTransform().SetPosition({5, 0, 0});
  world.Seconds(0.5);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Zone<-Hero", "Hero<-Zone"}));

  HeroTransform().SetPosition({0, 0, 0});
  world.Seconds(0.5);
  EXPECT_EQ(Entries().size(), 2u);

  HeroTransform().SetPosition({4.8f, 0, 0});
  world.Seconds(0.5);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Zone<-Hero", "Hero<-Zone", "Zone<-Hero", "Hero<-Zone"}));
}

TEST_F(TriggerTest, ABodyWalkingThroughATriggerEntersOnce) {
  json hero = Hero({0, 0, 0});
  LoadObjects(world, {Ground(), Zone(), hero});
  world.Seconds(0.2);
  auto* body = kl::GameObject::Find("Hero")->GetComponent<kl::Rigidbody>();
  for (int i = 0; i < 150; ++i) {  // 2.5 s at 4 units a second: from x = 0 to x = 10
    body->SetVelocity({4, body->Velocity().y, 0});
    world.Frames(1);
  }
  EXPECT_GT(HeroTransform().Position().x, 8.0f);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Zone<-Hero", "Hero<-Zone"}));
}

TEST(Trigger, AColliderBecomingEnabledOrATriggerWhileOverlappingReportsAtTheNextFixedStep) {
  const struct {
    const char* what;
    bool startEnabled;
    bool startTrigger;
    void (*change)(kl::BoxCollider&);
  } cases[] = {
      {"enabled", false, true, [](kl::BoxCollider& c) { c.SetEnabled(true); }},
      {"made a trigger", true, false, [](kl::BoxCollider& c) { c.isTrigger = true; }},
      {"switched off and on between two steps", true, true,
       [](kl::BoxCollider& c) {
         c.SetEnabled(false);
         c.SetEnabled(true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld world;
    json zone = Zone();
    zone["components"][0]["enabled"] = c.startEnabled;
    zone["components"][0]["isTrigger"] = c.startTrigger;
    // A kinematic body, so that a solid zone does not push it out.
    json hero = Hero({5, 0, 0});
    hero["components"][0]["isKinematic"] = true;
    LoadObjects(world, {Ground(), zone, hero});
    world.Seconds(0.2);
    Entries().clear();

    c.change(*kl::GameObject::Find("Zone")->GetComponent<kl::BoxCollider>());
    unsigned long long step = world.world().time().fixedStep;
    world.Seconds(0.3);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Zone<-Hero", "Hero<-Zone"}));
    EXPECT_EQ(kl::GameObject::Find("Zone")->GetComponent<TriggerRecorder>()->step, step + 1);
  }
}

TEST_F(TriggerTest, AnObjectDestroyedByTheTriggerStillHearsOfItsEntry) {
  LoadObjects(world, {Ground(), Zone(json::array({{{"type", "Destroyer"}}})), Hero({0, 0, 0})});
  world.Frames(2);
  HeroTransform().SetPosition({5, 0, 0});
  world.Seconds(0.1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Zone<-Hero", "Hero<-Zone"}));
  EXPECT_EQ(kl::GameObject::Find("Hero"), nullptr);
  world.Seconds(0.2);
  EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(TriggerTest, DisabledCollidersInactiveObjectsAndStaticGeometryTakeNoPart) {
  LoadObjects(world, {Ground(), Zone(), Hero({0, 0, 0}),
                      Box("Wall", "Default", {5.75f, 1, 0.75f}, {0.5f, 4, 0.5f})});
  world.Seconds(0.2);
  EXPECT_TRUE(Entries().empty());  // the wall stands in the zone: static geometry reports nothing

  kl::GameObject& hero = *kl::GameObject::Find("Hero");
  auto* zone = kl::GameObject::Find("Zone")->GetComponent<kl::BoxCollider>();
  zone->SetEnabled(false);
  hero.transform().SetPosition({4.5f, 0, -0.4f});
  world.Seconds(0.2);
  EXPECT_TRUE(Entries().empty());

  zone->SetEnabled(true);
  hero.SetActive(false);
  world.Seconds(0.2);
  EXPECT_TRUE(Entries().empty());

  // Back on, with the hero's recorder switched off: only the zone's side hears of it.
  hero.GetComponent<TriggerRecorder>()->SetEnabled(false);
  hero.SetActive(true);
  world.Seconds(0.2);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Zone<-Hero"}));

  // Layers that do not collide do not trigger either.
  Entries().clear();
  kl::Physics::IgnoreLayerCollision(kl::Layers::NameToLayer("Player"),
                                    kl::Layers::NameToLayer("Default"));
  hero.transform().SetPosition({0, 0, 0});
  world.Seconds(0.2);
  hero.transform().SetPosition({4.5f, 0, -0.4f});
  world.Seconds(0.2);
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
