// The hit counter: hits the hero lands one after another show as "N HITS" beside his bar; a hit
// taken or 1.5 s without a hit ends the chain; the level's best chain is on the result screen.
#include "player/ui/ComboCounter.h"

#include <gtest/gtest.h>

#include "core/HealthSystem.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/ui/UIManager.h"
#include "support/test_world.h"

namespace {

// Drives the hit counter by damaging units in a test world and reading the text it puts on the UI
// prefab. SetUp loads the UI, creates three units, starts a level and shows the HUD before it
// looks the counter up. The tests then call Hit, which lets time pass and takes health off a unit,
// and read the outcome through Shown. StartLevel runs before each test, so a chain left by an
// earlier one does not count.
class ComboCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_ = kl::Instantiate(kl::Resources::Load<kl::Prefab>("UI"), kl::Vector3());
    ASSERT_NE(ui_, nullptr);
    hero_ = Unit("Hero", "Player");
    thug_ = Unit("Thug", "Enemy");
    brute_ = Unit("Brute", "Enemy");
    world_.Frames(1);
    ComboCounter::StartLevel();
    Screens().ShowMenu("HUD");
    world_.Frames(1);
    counter_ = kl::FindObjectOfType<ComboCounter>();
    ASSERT_NE(counter_, nullptr);
  }
  // Hero and enemies differ only in name and tag. At 5 health a hit, no unit takes more than six
  // hits in a test, so 100 is enough for all of them to survive.
  HealthSystem* Unit(const char* name, const char* tag) {
    kl::GameObject* unit = kl::GameObject::Create(name);
    unit->SetTag(tag);
    auto* health = unit->AddComponent<HealthSystem>();
    health->MaxHp = health->CurrentHp = 100;
    return health;
  }
  UIManager& Screens() { return *ui_->GetComponent<UIManager>(); }
  // What the counter beside the hero's bar shows; "" while it is hidden.
  std::string Shown() {
    kl::Text* label = counter_->label.Get();
    // ActiveInHierarchy also covers a hidden parent, so text left in a label under a hidden screen
    // reads as "".
    return label->gameObject().ActiveInHierarchy() ? label->text : "";
  }
  // The wait comes before the damage, so `after` is the gap since the previous hit.
  void Hit(HealthSystem* unit, double after = 0.2) {
    world_.Seconds(after);
    unit->SubstractHealth(5);
  }

  kl::test::TestWorld world_;
  kl::GameObject* ui_ = nullptr;
  HealthSystem *hero_ = nullptr, *thug_ = nullptr, *brute_ = nullptr;
  ComboCounter* counter_ = nullptr;
};

TEST_F(ComboCounterTest, ConsecutiveHitsOnEnemiesCountUpFromTheSecond) {
  Hit(thug_);
  EXPECT_EQ(Shown(), "") << "a single hit is no chain";
  Hit(thug_);
  EXPECT_EQ(Shown(), "2 HITS");
  Hit(brute_);
  EXPECT_EQ(Shown(), "3 HITS") << "hits on different enemies make one chain";
  EXPECT_EQ(ComboCounter::chain->hits, 3);
}

TEST_F(ComboCounterTest, AHitTakenEndsTheChainButHealingDoesNot) {
  Hit(thug_);
  Hit(thug_);
  Hit(thug_);
  thug_->AddHealth(5);
  hero_->AddHealth(5);
  EXPECT_EQ(Shown(), "3 HITS");
  Hit(hero_);
  EXPECT_EQ(Shown(), "");
  Hit(thug_);
  Hit(thug_);
  EXPECT_EQ(Shown(), "2 HITS") << "the next chain starts from one";
}

TEST_F(ComboCounterTest, MoreThanOneAndAHalfSecondsWithoutAHitEndTheChain) {
  Hit(thug_);
  Hit(thug_);
  Hit(thug_, 1.45);
  EXPECT_EQ(Shown(), "3 HITS") << "1.45 s after a hit the chain goes on";
  // The limit runs from the latest hit, not from the chain's start: after this wait the chain is
  // 0.2 + 1.45 + 1.4 = 3.05 s old and still alive.
  world_.Seconds(1.4);
  EXPECT_EQ(Shown(), "3 HITS");
  world_.Seconds(0.2);
  EXPECT_EQ(Shown(), "") << "1.6 s after the last hit the counter is gone";
  Hit(thug_, 0);
  Hit(thug_);
  EXPECT_EQ(Shown(), "2 HITS");
}

TEST_F(ComboCounterTest, TheResultScreenShowsTheLevelsBestChain) {
  for (int i = 0; i < 4; ++i)
    Hit(thug_);
  Hit(hero_);
  // A shorter second chain follows, so the screen must show the larger of 4 and 2, not the latest.
  Hit(thug_);
  Hit(thug_);
  Screens().ShowMenu("LevelComplete");
  world_.Frames(1);
  kl::GameObject* best = kl::GameObject::Find("/UI/LevelComplete/BestCombo");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->GetComponent<kl::Text>()->text, "BEST COMBO: 4 HITS");

  // The next level starts from nothing.
  ComboCounter::StartLevel();
  Screens().ShowMenu("LevelComplete");
  world_.Frames(1);
  EXPECT_EQ(best->GetComponent<kl::Text>()->text, "BEST COMBO: 0 HITS");
}

}  // namespace
