// The on-screen controls keep out of the way and show their state: a control fades where a
// fighter or a prop of the street is seen under it; a pressed button is drawn smaller and
// lighter; the combo special's cooling bar shows the share of its cooldown left, a special
// move's the share of the move's run left.
#include <gtest/gtest.h>

#include "core/UnitState.h"
#include "engine/input/pointer_input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "player/PlayerCombat.h"
#include "player/input/TouchButtonLook.h"
#include "player/input/TouchControlsVisibility.h"
#include "support/test_world.h"

namespace {

// A camera 10 units in front of the origin looking at it, a fighter standing there, and the
// controls: a button over the middle of the screen (where the fighter is seen) and one in the
// lower left corner, with a cooling bar.
constexpr const char* kLookStreet = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10],
   "components": [{"type": "Camera"}]},
  {"name": "Fighter", "components": [{"type": "FigureRenderer"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"},
    {"type": "Canvas", "referenceResolution": [0, 0]}], "children": [
    {"name": "Controls", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "TouchControlsVisibility", "coveredAlpha": 0.2}], "children": [
      {"name": "Middle", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 400]},
        {"type": "Image", "color": [1, 1, 1, 0.5]}, {"type": "UIButton", "actionDown": "PUNCH"},
        {"type": "TouchButtonLook"}]},
      {"name": "Corner", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [100, 100]},
        {"type": "Image", "color": [0.2, 0.4, 0.6, 0.5]},
        {"type": "UIButton", "actionDown": "KICK"},
        {"type": "TouchButtonLook", "action": "COMBOHIT", "cooling": 7}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform"},
          {"type": "Image", "id": 7, "raycastTarget": false, "imageType": "Filled"}]}]}]}]},
  {"name": "Hero", "components": [{"type": "UnitState"}, {"type": "PlayerCombat"}]}
]})";

class TouchControlsLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(kLookStreet);
    world.Frames(1);
  }
  kl::Image* ImageOf(const char* path) {
    return kl::GameObject::Find(path)->GetComponent<kl::Image>();
  }
  kl::test::TestWorld world;
};

TEST_F(TouchControlsLookTest, AControlFadesOnlyWhileSomethingOnTheStreetIsSeenUnderIt) {
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Middle")->color.a, 0.1f) << "0.2 of its 0.5";
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Corner")->color.a, 0.5f);
  kl::GameObject::Find("/Fighter")->transform().SetPosition({40, 0, 0});
  world.Frames(TouchControlsVisibility::kFramesPerLook);
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Middle")->color.a, 0.5f);

  TouchControlsVisibility::SetHidden(true);
  world.Frames(1);
  EXPECT_EQ(ImageOf("/Canvas/Controls/Corner")->color.a, 0);
  EXPECT_EQ(ImageOf("/Canvas/Controls/Corner/Bar")->color.a, 0);
  TouchControlsVisibility::SetHidden(false);
  world.Frames(1);
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Corner")->color.a, 0.5f);
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Corner/Bar")->color.a, 1);
}

// The looks are set when their share changes, so a new share for covered controls shows at once.
TEST_F(TouchControlsLookTest, ACoveredControlTakesANewCoveredShareInTheNextFrame) {
  auto* visibility =
      kl::GameObject::Find("/Canvas/Controls")->GetComponent<TouchControlsVisibility>();
  visibility->coveredAlpha = 0.6f;
  world.Frames(1);
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Middle")->color.a, 0.3f) << "0.6 of its 0.5";
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Corner")->color.a, 0.5f);
}

TEST_F(TouchControlsLookTest, APressedButtonIsSmallerAndLighterUntilReleased) {
  kl::GameObject* corner = kl::GameObject::Find("/Canvas/Controls/Corner");
  kl::engine::PointerInput::QueueDown(0, {100, 100});
  world.Frames(1);
  EXPECT_LT(corner->transform().LocalScale().x, 1);
  EXPECT_GT(ImageOf("/Canvas/Controls/Corner")->color.r, 0.2f);
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Corner")->color.a, 0.5f) << "opacity is not its own";
  kl::engine::PointerInput::QueueUp(0, {100, 100});
  world.Frames(1);
  EXPECT_EQ(corner->transform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(ImageOf("/Canvas/Controls/Corner")->color.r, 0.2f);
}

TEST_F(TouchControlsLookTest, TheCoolingBarShowsTheShareOfTheComboCooldownLeft) {
  auto* hero = kl::FindObjectOfType<PlayerCombat>();
  hero->countdownTime = PlayerCombat::kComboCooldown / 4;
  world.Frames(1);
  EXPECT_NEAR(ImageOf("/Canvas/Controls/Corner/Bar")->FillAmount(), 0.25f, 0.01f);
  hero->countdownTime = -1;
  world.Frames(1);
  EXPECT_EQ(ImageOf("/Canvas/Controls/Corner/Bar")->FillAmount(), 0);
}

TEST_F(TouchControlsLookTest, ASpecialMovesWaitIsTheShareOfItsRunLeftWhileTheHeroPerformsIt) {
  auto* hero = kl::FindObjectOfType<PlayerCombat>();
  hero->lastAttack.duration = 2;
  hero->lastAttackTime = kl::Time::GameTime();
  hero->lastAttackInput = INPUTACTION::BUYANIMATION2;
  hero->GetComponent<UnitState>()->SetState(UNITSTATE::BUYANIMATION2);
  world.Seconds(0.5);
  EXPECT_NEAR(TouchButtonLook::WaitLeft(*hero, INPUTACTION::BUYANIMATION2), 0.75f, 0.02f);
  EXPECT_EQ(TouchButtonLook::WaitLeft(*hero, INPUTACTION::BUYANIMATION3), 0) << "another move";
  hero->GetComponent<UnitState>()->SetState(UNITSTATE::IDLE);
  EXPECT_EQ(TouchButtonLook::WaitLeft(*hero, INPUTACTION::BUYANIMATION2), 0) << "the move ended";
}

}  // namespace
