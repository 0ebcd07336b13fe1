// A weapon the hero picks up is drawn in his right fist, where the figure's hand is drawn, and
// goes with the fist through the swing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/animation.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "player/PlayerCombat.h"
#include "player/input/InputManager.h"
#include "support/test_world.h"

namespace {

// Where the figure of `model` draws its right fist this frame, in world space.
kl::Vector3 RightFist(kl::GameObject& model) {
  // Takes the pose the animator holds at this moment and solves it with proportions scaled to the
  // figure's own height, so a taller or shorter hero gets his own fist point. The solved hand is
  // local to the model, hence the LocalToWorld step on return.
  const kl::Animator* animator = model.GetComponent<kl::Animator>();
  const kl::FigureRenderer* figure = model.GetComponent<kl::FigureRenderer>();
  kl::PoseSkeleton s =
      kl::SolvePose(animator->Pose(), kl::FigureProportions{}.Scaled(figure->height));
  return model.transform().LocalToWorld().MultiplyPoint(s.handR);
}

TEST(WeaponInHand, EveryHeroHoldsAPickedUpBatInHisFistWhileIdleAndThroughTheSwing) {
  // A failed ASSERT returns from the whole test, so the heroes after the failing one are then not
  // tried.
  for (int n = 1; n <= 6; ++n) {
    const std::string name = "Hero" + std::to_string(n);
    SCOPED_TRACE(name);
    kl::test::TestWorld w;
    w.LoadSceneJson(R"({"objects": [
      {"name": "Floor", "layer": "Environment", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [60, 1, 6]}]},
      {"prefab": ")" +
                    name +
                    R"(", "position": [0, 0, 0]},
      {"prefab": "Bat", "position": [0.5, 0, 0]}]})");
    w.Frames(20);
    kl::GameObject* hero = kl::GameObject::FindWithTag("Player");
    auto* combat = hero->GetComponent<PlayerCombat>();
    kl::GameObject* model = &hero->GetComponentInChildren<kl::FigureRenderer>()->gameObject();
    // This first punch, pressed half a unit from the bat, picks it up; the second one below swings
    // it.
    InputManager::CombatInputEvent(INPUTACTION::PUNCH);
    w.Seconds(1);
    ASSERT_TRUE(combat->currentWeapon) << "the bat was not picked up";
    kl::GameObject* bat = combat->currentWeapon->handModel.Get();
    ASSERT_NE(bat, nullptr);

    // The bat may be at most 0.01 units from the fist, measured after the frame has run.
    auto expectInFist = [&](const char* when) {
      kl::Vector3 held = bat->transform().Position();
      EXPECT_LT(kl::Vector3::Distance(held, RightFist(*model)), 0.01f)
          << when << ": the bat is at " << held.x << ", " << held.y << ", " << held.z;
    };
    for (int i = 0; i < 30; ++i) {
      w.Frames(1);
      expectInFist("idle");
    }
    // The distance check alone would also pass if bat and fist were both at floor level.
    EXPECT_GT(bat->transform().Position().y, 0.7f) << "held at the hand, not at the feet";

    InputManager::CombatInputEvent(INPUTACTION::PUNCH);
    // No frame runs between the input and this check, so the event itself must switch the state.
    ASSERT_EQ(combat->playerState->currentState, UNITSTATE::USEWEAPON);
    // Start values beyond the reachable heights, so the first frame replaces both.
    float low = 10, high = -10;
    for (int i = 0; i < 30; ++i) {
      w.Frames(1);
      expectInFist("swing");
      low = std::min(low, bat->transform().Position().y);
      high = std::max(high, bat->transform().Position().y);
    }
    EXPECT_GT(high - low, 0.3f) << "the bat goes up and down with the swing";
  }
}

}  // namespace
