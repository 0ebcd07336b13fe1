// The resources the level set-up creates and the hero template: they load, and they carry what
// the hero's code needs to find in them.
#include <gtest/gtest.h>

#include <set>

#include "core/PrefKeys.h"
#include "frontend/AbilityCatalog.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "player/PlayerCombat.h"
#include "player/PlayerMovement.h"
#include "player/UnitAnimator.h"
#include "player/audio/AudioPlayer.h"
#include "player/camera/CamShake.h"
#include "player/camera/CameraFollow.h"
#include "player/input/InputManager.h"
#include "player/input/UIButton.h"
#include "player/input/UIJoystick.h"
#include "player/ui/UIManager.h"
#include "support/test_world.h"

namespace {

// Creates resources by name in a fresh world, runs a frame so that their components start, and
// then looks for the parts other code relies on. Make returns the new root object, which the tests
// check for null before going on. The first test also opens and closes the touch screen while
// abilities are granted, since the buttons on show depend on them.
kl::GameObject* Make(const char* name) {
  return kl::Instantiate(kl::Resources::Load<kl::Prefab>(name), kl::Vector3());
}

TEST(HeroPrefabs, TheInterfaceHasTheNamedScreensAndAButtonForEveryAction) {
  kl::test::TestWorld world;
  ASSERT_NE(Make("UI"), nullptr);
  world.Frames(1);
  auto* ui = kl::FindObjectOfType<UIManager>();
  ASSERT_NE(ui, nullptr);
  for (const char* name : {"TouchScreenControls", "GameOver", "LevelComplete", "HUD"}) {
    EXPECT_NE(ui->Screen(name), nullptr) << name;
  }
  // Collects the actions of the buttons the search finds, each action once however many buttons
  // share it. The comparisons below rely on buttons that are not shown being left out.
  auto shownActions = [&] {
    std::set<INPUTACTION> actions;
    for (UIButton* b : kl::FindObjectsOfType<UIButton>())
      actions.insert(b->actionDown);
    return actions;
  };
  std::set<INPUTACTION> wanted;
  // The enum is walked by number, so the basic actions must keep the values 1 to 6. WEAPONATTACK
  // is taken out again because no button is expected for it.
  for (int a = 1; a <= 6; ++a)
    wanted.insert(static_cast<INPUTACTION>(a));
  wanted.erase(INPUTACTION::WEAPONATTACK);
  // A special move's button is there only while its ability is owned.
  ui->ShowMenu("TouchScreenControls");
  EXPECT_EQ(shownActions(), wanted);
  ui->CloseMenu("TouchScreenControls");
  // The flag is set while the screen is closed, so the next ShowMenu has to bring the button in.
  // Index 2 is the third ability, which belongs to BUYANIMATION3.
  SetFlag(kAbilities[2].key);
  ui->ShowMenu("TouchScreenControls");
  wanted.insert(INPUTACTION::BUYANIMATION3);
  EXPECT_EQ(shownActions(), wanted);
  ui->CloseMenu("TouchScreenControls");
  for (const AbilityEntry& a : kAbilities)
    SetFlag(a.key);
  ui->ShowMenu("TouchScreenControls");
  // With every ability owned, actions 7 to 12 are expected as well. The set ignores an action it
  // already holds.
  for (int a = 7; a <= 12; ++a)
    wanted.insert(static_cast<INPUTACTION>(a));
  EXPECT_EQ(shownActions(), wanted);
  EXPECT_NE(kl::FindObjectOfType<UIJoystick>(), nullptr);
  EXPECT_EQ(ui->Hitcombo1.size(), 2u);
  EXPECT_TRUE(ui->Hitcombo1[0] && ui->Hitcombo1[1]);
}

TEST(HeroPrefabs, TheHeroTemplateIsAFullHero) {
  kl::test::TestWorld world;
  // The interface is created first, so it is there when the hero's components start in the frame
  // below.
  ASSERT_NE(Make("UI"), nullptr);
  kl::GameObject* hero = Make("SampleHero");
  ASSERT_NE(hero, nullptr);
  world.Frames(1);
  EXPECT_TRUE(hero->CompareTag("Player"));
  EXPECT_NE(hero->GetComponent<PlayerMovement>(), nullptr);
  EXPECT_NE(hero->GetComponent<PlayerCombat>(), nullptr);
  auto* bridge = hero->GetComponentInChildren<UnitAnimator>();
  ASSERT_NE(bridge, nullptr);
  EXPECT_TRUE(bridge->isplayer);
  // The animator is tested before its controller is read, so a missing one fails the check and is
  // not dereferenced.
  EXPECT_TRUE(bridge->animator && bridge->animator->controller);
  EXPECT_TRUE(bridge->HitEffect && bridge->DefendEffect && bridge->DustEffectLand);
  // Comparing with an empty list, instead of asking for its size, makes a failure print the logged
  // errors.
  EXPECT_EQ(world.ErrorLines(), std::vector<std::string>{});
}

TEST(HeroPrefabs, TheServiceResourcesCarryTheirComponents) {
  kl::test::TestWorld world;
  for (const char* name : {"InputManager", "AudioPlayer", "GameCamera"}) {
    ASSERT_NE(Make(name), nullptr) << name;
  }
  world.Frames(1);
  EXPECT_NE(kl::FindObjectOfType<InputManager>(), nullptr);
  EXPECT_NE(kl::FindObjectOfType<CameraFollow>(), nullptr);
  // An ASSERT, because the next line calls through this pointer.
  ASSERT_NE(kl::Camera::Main(), nullptr);
  EXPECT_NE(kl::Camera::Main()->GetComponent<CamShake>(), nullptr);
  auto* audio = kl::FindObjectOfType<AudioPlayer>();
  ASSERT_NE(audio, nullptr);
  for (const AudioItem& row : audio->AudioList) {
    // Guards the index on the next line: a row without clips ends the test here, with the row's
    // name in the message.
    ASSERT_FALSE(row.clip.empty()) << row.name;
    EXPECT_TRUE(row.clip[0]) << row.name << ": clip did not load";
  }
}

}  // namespace
