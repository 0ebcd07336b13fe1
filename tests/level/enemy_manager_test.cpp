// The enemy registry: attack slots for the first MaxAttackers enemies in registration order,
// hand-over on death, the aggressive switch of a hit enemy, and the freeze when the hero dies.
#include <gtest/gtest.h>

#include "level/EnemyAI.h"
#include "level/EnemyManager.h"
#include "level/EnemyWaveSystem.h"
#include "level_scene.h"
#include "platform/scene.h"

namespace {

using level_test::json;

// Fills a scene with enemies called E0, E1 and so on, which enter the registry in that order. The
// tests compare their tactics as a row, E for engaging and M for keeping a medium distance, before
// and after a hit, a death or a reassignment.
class RegistryTest : public ::testing::Test {
 protected:
  // `count` enemies far from the hero (they never notice him), optionally in one wave.
  void Load(int count, bool withWaves) {
    std::vector<json> objects = {level_test::Ground(), level_test::Hero({60, 0, 0})};
    json list = json::array();
    for (int i = 0; i < count; ++i) {
      int id = 200 + 10 * i;
      objects.push_back(level_test::Enemy("E" + std::to_string(i), id, {2.0f * i, 0, 0}));
      list.push_back(id);
    }
    // The wave lists the ids of all the enemies made above. Without it there is no controller to
    // supply MaxAttackers.
    if (withWaves) {
      objects.push_back(level_test::Object(
          "Waves", 900, {0, 0, 0},
          json::array({{{"type", "EnemyWaveSystem"},
                        {"EnemyWaves", json::array({{{"EnemyList", list}}})}}})));
    }
    level_test::Load(world, objects);
  }
  EnemyAI* AI(int i) {
    return kl::GameObject::Find("E" + std::to_string(i))->GetComponent<EnemyAI>();
  }
  std::vector<ENEMYTACTIC> Tactics(int count) {
    std::vector<ENEMYTACTIC> out;
    for (int i = 0; i < count; ++i) {
      kl::GameObject* e = kl::GameObject::Find("E" + std::to_string(i));
      // An enemy that cannot be found is skipped, so the row gets shorter and its positions no
      // longer match the numbers in the names.
      if (e) out.push_back(e->GetComponent<EnemyAI>()->enemyTactic);
    }
    return out;
  }
  kl::test::TestWorld world;
};

constexpr ENEMYTACTIC E = ENEMYTACTIC::ENGAGE;
constexpr ENEMYTACTIC M = ENEMYTACTIC::KEEPMEDIUMDISTANCE;

TEST_F(RegistryTest, TheFirstMaxAttackersEngageAndADeathHandsTheSlotOn) {
  Load(5, true);
  kl::FindObjectOfType<EnemyWaveSystem>()->MaxAttackers = 3;
  // Overwrites what the enemies chose at the start, so the row of E and M below can only come from
  // a reassignment during the 0.15 s that follow.
  for (int i = 0; i < 5; ++i)
    AI(i)->enemyTactic = ENEMYTACTIC::STANDSTILL;
  world.Seconds(0.15);
  EXPECT_EQ(Tactics(5), (std::vector<ENEMYTACTIC>{E, E, E, M, M}));
  EXPECT_EQ(EnemyManager::enemyList->size(), 5u);

  // More than the enemy's health, so it dies within the call. No frame runs before the checks: the
  // list shrinks and the slot passes on at once.
  AI(1)->GetComponent<HealthSystem>()->SubstractHealth(100);
  EXPECT_EQ(EnemyManager::enemyList->size(), 4u);
  EXPECT_EQ(AI(3)->enemyTactic, E) << "the fourth takes the freed slot";
  EXPECT_EQ(AI(4)->enemyTactic, M);
}

TEST_F(RegistryTest, WithoutAWaveControllerThereAreThreeSlots) {
  Load(4, false);
  EXPECT_EQ(EnemyManager::MaxEnemyAttacking(), 3);
  EnemyManager::SetEnemyTactics();
  EXPECT_EQ(Tactics(4), (std::vector<ENEMYTACTIC>{E, E, E, M}));
}

TEST_F(RegistryTest, InactiveAndDestroyedMembersAreLeftOutOfTheActiveList) {
  Load(3, false);
  kl::GameObject::Find("E0")->SetActive(false);
  kl::Destroy(kl::GameObject::Find("E1"));
  // Destruction takes effect with the frame, so one has to pass before the list is rebuilt.
  world.Frames(1);
  EnemyManager::getActiveEnemies();
  ASSERT_EQ(EnemyManager::activeEnemies->size(), 1u);
  EXPECT_EQ(EnemyManager::activeEnemies->front().Get(), kl::GameObject::Find("E2"));
}

TEST_F(RegistryTest, AHitOnAWaitingEnemyMakesItEngageAndSendsTheFirstOtherBack) {
  Load(4, false);
  EnemyManager::SetEnemyTactics();
  DamageObject blow(1, kl::GameObject::Find("Hero"));
  AI(3)->Hit(blow);
  // E3 becomes the fourth to engage, so E0 gives up its place and the number stays at three.
  EXPECT_EQ(Tactics(4), (std::vector<ENEMYTACTIC>{M, E, E, E}))
      << "the first other active enemy falls back, although it was engaging";
}

TEST_F(RegistryTest, NoMoreThanMaxAttackersEngageWhileEnemiesAreHitOneAfterAnother) {
  Load(5, false);
  EnemyManager::SetEnemyTactics();
  DamageObject blow(1, kl::GameObject::Find("Hero"));
  AI(3)->Hit(blow);
  ASSERT_EQ(Tactics(5), (std::vector<ENEMYTACTIC>{M, E, E, E, M}));
  AI(4)->Hit(blow);
  // After the first hit E0 is waiting. Sending it back again would change nothing and leave E1,
  // E2, E3 and E4 engaged, four for three slots, so the search goes on to E1.
  EXPECT_EQ(Tactics(5), (std::vector<ENEMYTACTIC>{M, M, E, E, E}))
      << "the first other enemy was waiting already: the first engaging one falls back";
}

TEST_F(RegistryTest, EnemiesThatStartWhileTheSlotsAreTakenWait) {
  Load(5, false);
  EXPECT_EQ(Tactics(5), (std::vector<ENEMYTACTIC>{E, E, E, M, M}))
      << "before any reassignment, only the first three registered engage";
}

TEST_F(RegistryTest, WhenTheHeroDiesEveryEnemyFreezesAndTheRegistryEmpties) {
  Load(3, false);
  EnemyManager::PlayerHasDied();
  // The registry is emptied without destroying its members, which is why they can still be looked
  // up by name below.
  EXPECT_TRUE(EnemyManager::enemyList->empty());
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(AI(i)->enableAI);
}

}  // namespace
