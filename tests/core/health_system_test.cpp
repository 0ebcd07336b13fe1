// Health arithmetic, the "Death" message and the process-wide change event.
#include <gtest/gtest.h>

#include "core/HealthSystem.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

class DeathCounter : public kl::Component {
  KL_TYPE(DeathCounter)
  int deaths = 0;
  void Death() { ++deaths; }
  // The message is looked up by this registered name, so without the Op the counter would stay at
  // 0.
  static void Describe(kl::TypeBuilder<DeathCounter>& t) { t.Op("Death", &DeathCounter::Death); }
};
KL_REGISTER(DeathCounter);

class HealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HealthSystem::onHealthChange->Subscribe(
        this, [this](float p, kl::GameObject* u) { events.emplace_back(p, u); });
  }
  // Members are built in this order and destroyed in reverse, so the world exists before the unit
  // is created and outlives the fixture's other members.
  kl::test::TestWorld world;
  kl::GameObject* unit = kl::GameObject::Create("unit");
  HealthSystem* health = unit->AddComponent<HealthSystem>();
  DeathCounter* counter = unit->AddComponent<DeathCounter>();
  std::vector<std::pair<float, kl::GameObject*>> events;
};

TEST_F(HealthTest, StartingHealthIsAnnouncedOnce) {
  // The second frame would show a repeated announcement.
  world.Frames(2);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(1.0f, unit));
}

TEST_F(HealthTest, SubtractionClampsAndSendsDeathAtZero) {
  struct Case {
    int hp, damage, after, deaths;
  };
  // Healing by negative damage is clamped as well: 18 + 5 = 23 becomes 20. A unit already at 0
  // that is hit again sends Death once more.
  for (Case c : {Case{20, 25, 0, 1}, Case{18, -5, 20, 0}, Case{20, 5, 15, 0}, Case{0, 3, 0, 1}}) {
    health->CurrentHp = c.hp;
    counter->deaths = 0;
    events.clear();
    health->SubstractHealth(c.damage);
    EXPECT_EQ(health->CurrentHp, c.after) << c.hp << " - " << c.damage;
    EXPECT_EQ(counter->deaths, c.deaths);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].first, c.after / 20.0f);
  }
}

TEST_F(HealthTest, InvulnerableIgnoresDamageButStillAnnounces) {
  health->invulnerable = true;
  health->SubstractHealth(5);
  EXPECT_EQ(health->CurrentHp, 20);
  // No frame has run, so the starting announcement has not come yet and this event is from the
  // ignored hit.
  EXPECT_EQ(events.size(), 1u);
  EXPECT_FALSE(health->isDead());
}

TEST_F(HealthTest, AddHealthClampsToMax) {
  health->CurrentHp = 10;
  health->AddHealth(100);
  EXPECT_EQ(health->CurrentHp, 20);
  // 20 - 30 would be -10 and is clamped to 0.
  health->AddHealth(-30);
  EXPECT_EQ(health->CurrentHp, 0);
  EXPECT_EQ(counter->deaths, 0) << "only SubstractHealth sends Death";
}

}  // namespace
