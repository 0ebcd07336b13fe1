// Weapons lying in the level: the in-range protocol, picking one up, swinging it, and wearing it
// out by use or by hits.
#include <gtest/gtest.h>

#include "player/WeaponPickup.h"
#include "player/hero_fixture.h"
#include "player/input/InputManager.h"
#include "support/test_world.h"

namespace {

using hero_test::Hero;
using hero_test::HitDummy;

// A pick-up at (x, 0, 0) holding a weapon that wears by `type` after `uses`.
std::string Pickup(const std::string& name, float x, const char* type, int uses) {
  // The text starts with a comma because it is appended to the scene's object list after the hero;
  // for the same reason several results can be joined with +.
  return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "components": [{"type": "WeaponPickup", "weapon": {
           "weaponName": ")" +
         name + R"(", "timesToUse": )" + std::to_string(uses) + R"(, "degenerateType": ")" + type +
         R"(", "breakSound": "GlassBreak",
           "damageObject": {"animTrigger": "UseWeapon", "duration": 0.5, "damage": 3,
             "CollSize": 1, "collDistance": 0.8, "collHeight": 1, "hitSFX": "Hit1"}}}]})";
}

class WeaponTest : public ::testing::Test {
 protected:
  void Load(const std::string& extra) {
    world.LoadSceneJson(hero_test::HeroScene(extra));
    world.Frames(2);
    hero = Hero::Find();
    // Set by hand so that the tests do not depend on the body having landed after two frames.
    hero.combat->isGrounded = true;
    // Right is towards -X, which is why targets and most pick-ups are placed at negative x.
    hero.combat->currentDirection = DIRECTION::Right;
  }
  // Walks the hero to x and lets the pick-ups notice.
  void PlaceHero(float x) {
    hero.object->transform().SetPosition({x, 0, 0});
    world.Frames(2);
  }
  // The event is static and names no receiver, so the hero gets it just as he would from real
  // input.
  void Punch() { InputManager::CombatInputEvent(INPUTACTION::PUNCH); }
  kl::test::TestWorld world;
  Hero hero;
};

TEST_F(WeaponTest, RangeIsAnnouncedOnceEachWayAndPunchTakesTheWeapon) {
  Load(Pickup("Bat", -5, "DEGENERATEONUSE", 2));
  auto* pickup = kl::FindObjectOfType<WeaponPickup>();
  // Half a unit from the pick-up is in range; the two units of the next placement are not.
  PlaceHero(-4.5f);
  EXPECT_EQ(hero.combat->itemInRange.Get(), &pickup->gameObject());
  EXPECT_EQ(pickup->playerinRange.Get(), hero.object);
  PlaceHero(-3.0f);
  EXPECT_FALSE(hero.combat->itemInRange) << "out of range clears it";
  EXPECT_FALSE(pickup->playerinRange);
  PlaceHero(-4.5f);
  Punch();
  EXPECT_EQ(hero.State(), UNITSTATE::PICKUPITEM);
  // The weapon is in hand 0.25 s after the punch, and by 0.35 s the hero is idle again.
  world.Seconds(0.25);
  ASSERT_TRUE(hero.combat->currentWeapon);
  EXPECT_EQ(hero.combat->currentWeapon->weaponName, "Bat");
  EXPECT_EQ(kl::FindObjectOfType<WeaponPickup>(), nullptr) << "the pick-up is gone";
  world.Seconds(0.1);
  EXPECT_EQ(hero.State(), UNITSTATE::IDLE);
}

TEST_F(WeaponTest, WithAWeaponInHandPunchSwingsItEvenBesideAnotherPickup) {
  Load(Pickup("Bat", -5, "DEGENERATEONUSE", 3) + Pickup("Pipe", -8, "DEGENERATEONUSE", 3));
  PlaceHero(-4.8f);
  Punch();
  world.Seconds(0.4);
  ASSERT_TRUE(hero.combat->currentWeapon);
  std::string taken = hero.combat->currentWeapon->weaponName;
  // The hero now stands 0.2 from the Pipe, near enough to pick it up, so the punch has to choose
  // between taking and swinging.
  PlaceHero(-7.8f);
  ASSERT_TRUE(hero.combat->itemInRange);
  Punch();
  EXPECT_EQ(hero.State(), UNITSTATE::USEWEAPON);
  EXPECT_EQ(hero.combat->lastAttackInput, INPUTACTION::WEAPONATTACK);
  EXPECT_EQ(hero.combat->currentWeapon->weaponName, taken);
  // Wear by use is counted as the swing starts: 3 - 1 = 2 without any hit.
  EXPECT_EQ(hero.combat->currentWeapon->timesToUse, 2);
  Punch();
  EXPECT_EQ(hero.combat->currentWeapon->timesToUse, 2) << "swings do not chain";
}

TEST_F(WeaponTest, AWeaponWornByUseBreaksItsDurationAfterTheLastSwingHitOrMiss) {
  Load(Pickup("Bottle", -0.5f, "DEGENERATEONUSE", 1));
  Punch();
  world.Seconds(0.4);
  ASSERT_TRUE(hero.combat->currentWeapon);
  Punch();
  // The swing lasts 0.5 s: at 0.45 s the bottle is still held, at 0.55 s it is gone.
  world.Seconds(0.45);
  EXPECT_TRUE(hero.combat->currentWeapon) << "still in hand during the swing";
  world.Seconds(0.1);
  EXPECT_FALSE(hero.combat->currentWeapon);
}

TEST_F(WeaponTest, AWeaponWornByHitsIgnoresMissesAndBreaksOnTheSwingAfterTwoHits) {
  Load(Pickup("Pipe", -0.5f, "DEGENERATEONHIT", 3) + hero_test::Dummy("Thug", -5));
  Punch();
  world.Seconds(0.4);
  std::shared_ptr<Weapon> pipe = hero.combat->currentWeapon;
  ASSERT_TRUE(pipe);
  kl::GameObject* thug = kl::GameObject::Find("Thug");
  // One full swing: the target is put within reach (0.8 ahead) or far off at -5, and the hit check
  // is called by hand in place of the animation event. The 0.6 s wait outlasts the 0.5 s swing, so
  // the next punch is not refused.
  auto swing = [&](bool onTarget) {
    thug->transform().SetPosition({onTarget ? -0.8f : -5.0f, 1, 0});
    world.Frames(2);
    Punch();
    hero.combat->CheckForHit();
    world.Seconds(0.6);
  };
  swing(false);
  EXPECT_EQ(pipe->timesToUse, 3) << "a miss does not wear it";
  swing(true);
  swing(true);
  // Two hits take the count from 3 to 1. At 1 the hit sound has already been replaced by the break
  // sound, and the next swing is the last.
  EXPECT_EQ(pipe->timesToUse, 1);
  EXPECT_EQ(pipe->damageObject.hitSFX, "GlassBreak") << "the last hit sounds like breaking";
  ASSERT_TRUE(hero.combat->currentWeapon);
  swing(false);
  EXPECT_FALSE(hero.combat->currentWeapon) << "the last swing breaks it whatever it hits";
  EXPECT_EQ(thug->GetComponent<HitDummy>()->hits.size(), 2u);
  EXPECT_EQ(thug->GetComponent<HitDummy>()->hits[0].damage, 3);
}

TEST(WeaponWear, TheCountStaysWithinZeroAndAThousand) {
  Weapon w;
  struct Case {
    int start, after;
  };
  // 0 stays at 0 instead of going negative, and 5000 - 1 = 4999 is cut down to 1000.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{5, 4}, Case{5000, 1000}}) {
    w.timesToUse = c.start;
    w.useWeapon();
    EXPECT_EQ(w.timesToUse, c.after) << c.start;
  }
}

}  // namespace
