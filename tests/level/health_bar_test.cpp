// Health bars: the hero's bar follows only the hero; the enemy bar follows whichever enemy last
// changed health, with its name, and hides 2 s after an enemy reaches 0.
#include <gtest/gtest.h>

#include <vector>

#include "core/HealthSystem.h"
#include "level/EnemyAI.h"
#include "level/HealthBar.h"
#include "level_scene.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace {

class HealthBarTest : public ::testing::Test {
 protected:
  // The slider sits on its own child object because hiding the bar switches that child, which is
  // what Shown reads. The fields are filled after AddComponent, so the tests run a frame before
  // they rely on the bar.
  HealthBar* MakeBar(bool isPlayer) {
    kl::GameObject* bar = kl::GameObject::Create(isPlayer ? "HeroBar" : "EnemyBar");
    kl::GameObject* slider = kl::GameObject::Create("Slider");
    kl::GameObject* label = kl::GameObject::Create("Label");
    slider->transform().SetParent(&bar->transform());
    label->transform().SetParent(&bar->transform());
    auto* b = bar->AddComponent<HealthBar>();
    b->HpSlider = slider->AddComponent<kl::Slider>();
    b->nameField = label->AddComponent<kl::Text>();
    b->isPlayer = isPlayer;
    return b;
  }
  // An empty enemyName leaves out EnemyAI altogether, as for the hero. With a name, the AI is
  // attached but disabled, so the unit does nothing of its own and its health changes only when a
  // test takes some away.
  HealthSystem* MakeUnit(const char* name, const char* tag, const char* enemyName = "") {
    kl::GameObject* unit = kl::GameObject::Create(name);
    unit->SetTag(tag);
    if (*enemyName) {
      auto* ai = unit->AddComponent<EnemyAI>();
      ai->enemyName = enemyName;
      ai->enableAI = false;
    }
    return unit->AddComponent<HealthSystem>();
  }
  bool Shown(HealthBar* bar) { return bar->HpSlider->gameObject().ActiveSelf(); }

  kl::test::TestWorld world;
};

// The units have 20 health by default, so losing 5 leaves 15 / 20 = 0.75. The thug's loss of 10
// would read 0.5 if the bar listened to it.
TEST_F(HealthBarTest, TheHeroBarFollowsOnlyTheHero) {
  HealthBar* bar = MakeBar(true);
  HealthSystem* hero = MakeUnit("Hero", "Player");
  HealthSystem* thug = MakeUnit("Thug", "Enemy", "Rex");
  world.Frames(1);
  EXPECT_TRUE(Shown(bar));
  hero->SubstractHealth(5);
  EXPECT_FLOAT_EQ(bar->HpSlider->Value(), 0.75f);
  thug->SubstractHealth(10);
  EXPECT_FLOAT_EQ(bar->HpSlider->Value(), 0.75f);
  EXPECT_EQ(bar->nameField->text, "");
}

TEST_F(HealthBarTest, TheEnemyBarFollowsTheLastEnemyHitAndHidesTwoSecondsAfterADeath) {
  HealthSystem* hero = MakeUnit("Hero", "Player");
  HealthSystem* rex = MakeUnit("Rex", "Enemy", "Rex");
  HealthSystem* bo = MakeUnit("Bo", "Enemy", "Bo");
  // The units get their first frame before the bar exists, so nothing they announce on starting
  // can reach it and its hidden start can be checked.
  world.Frames(1);
  HealthBar* bar = MakeBar(false);
  world.Frames(1);
  EXPECT_FALSE(Shown(bar)) << "hidden until an enemy's health changes";
  hero->SubstractHealth(5);
  EXPECT_FALSE(Shown(bar));

  // 20 - 15 leaves 5, shown as 0.25. The second blow of 15 exceeds those 5 and the bar reads 0,
  // not a negative share.
  rex->SubstractHealth(15);
  EXPECT_TRUE(Shown(bar));
  EXPECT_FLOAT_EQ(bar->HpSlider->Value(), 0.25f);
  EXPECT_EQ(bar->nameField->text, "Rex");
  rex->SubstractHealth(15);
  EXPECT_FLOAT_EQ(bar->HpSlider->Value(), 0.0f);

  // Rex dies at 0 s and Bo is hit at 1 s, leaving 18 / 20 = 0.9. At 2.05 s the bar hides although
  // Bo is alive and was hit only 1.05 s ago: a later hit does not cancel the pending hide.
  world.Seconds(1.0);
  bo->SubstractHealth(2);
  EXPECT_EQ(bar->nameField->text, "Bo");
  EXPECT_FLOAT_EQ(bar->HpSlider->Value(), 0.9f);
  EXPECT_TRUE(Shown(bar));
  world.Seconds(1.05);
  EXPECT_FALSE(Shown(bar)) << "the hide scheduled by the death still runs";
  EXPECT_EQ(bar->nameField->text, "");
}

TEST_F(HealthBarTest, AnEnemyOfTheGameShowsItsNameFromTheFirstHealthItAnnounces) {
  // The game's enemy announces its full health when it first runs, as its wave starts.
  level_test::Load(world, {{{"prefab", "Thug"}, {"name", "Enemy"}, {"active", false}}});
  // The enemy was loaded inactive, so its first run, and with it the announcement, waits until
  // this bar is listening.
  HealthBar* bar = MakeBar(false);
  world.Frames(1);
  // The true argument includes inactive objects; the enemy has not been switched on yet.
  std::vector<EnemyAI*> enemies = kl::FindObjectsOfType<EnemyAI>(true);
  ASSERT_EQ(enemies.size(), 1u);
  kl::GameObject* enemy = &enemies[0]->gameObject();
  enemy->SetActive(true);
  world.Frames(1);
  ASSERT_TRUE(Shown(bar));
  EXPECT_FLOAT_EQ(bar->HpSlider->Value(), 1.0f);
  // Checked separately because the comparison below would also pass if both names were empty.
  EXPECT_NE(bar->nameField->text, "") << "a full bar without a name";
  EXPECT_EQ(bar->nameField->text, enemy->GetComponent<EnemyAI>()->enemyName);
}

}  // namespace
