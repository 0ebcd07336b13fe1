// The camera rig's follower: damping, the left and right limits and the arena box.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/scene.h"
#include "player/camera/CameraFollow.h"
#include "support/test_world.h"

namespace {

// Loads a hero, a trigger box and a camera rig, then moves the hero or changes the limits and
// reads where the rig ends up. The rig looks along minus z, so left is towards larger x: MinLeft
// is the upper bound of x and MaxRight the lower. Waits of several seconds let the damping settle
// before a resting place is checked, while single frames show the first placement or one damping
// step.
class CameraFollowTest : public ::testing::Test {
 protected:
  // `fields` is scene text pasted straight after the component's type, so each field in it must
  // begin with a comma.
  void Load(const std::string& fields, kl::Vector3 hero = {0, 0, 0}) {
    auto v = [](kl::Vector3 p) {
      return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
             "]";
    };
    world.LoadSceneJson(R"({"objects": [
      {"name": "Hero", "tag": "Player", "position": )" +
                        v(hero) + R"(},
      {"name": "Arena", "id": 5, "position": [-20, 0, 0],
       "components": [{"type": "BoxCollider", "id": 6, "isTrigger": true}]},
      {"name": "Rig", "components": [{"type": "CameraFollow")" +
                        fields + "}]}]}");
    follow = kl::FindObjectOfType<CameraFollow>();
    heroObject = kl::GameObject::Find("Hero");
  }
  kl::Vector3 Rig() const { return follow->transform().Position(); }
  kl::test::TestWorld world;
  CameraFollow* follow = nullptr;
  kl::GameObject* heroObject = nullptr;
};

TEST_F(CameraFollowTest, WithDefaultLimitsTheCameraIsPinnedAtXZero) {
  Load(R"(, "AdditionalOffset": [0.5, 1, 0])", {-8, 0, 3});
  world.Seconds(3);
  // The hero at x -8 has no pull. The 0.5 is AdditionalOffset.x, which is added on top of the
  // limited position and not held back by the limits.
  EXPECT_FLOAT_EQ(Rig().x, 0.5f);
  EXPECT_FLOAT_EQ(Rig().z, 5.0f) << "without FollowZAxis the depth is distanceToTarget";
}

TEST_F(CameraFollowTest, EachAxisClosesTheGapAtItsDampingRate) {
  // Limits of 100 and -100 are too wide to matter here, so damping alone decides x.
  Load(R"(, "MinLeft": 100, "MaxRight": -100, "DampY": 0, "FollowZAxis": true)", {0, 0, 0});
  world.Frames(1);
  kl::Vector3 start = Rig();
  EXPECT_NEAR(start.y, -5.0f, 1e-4) << "placed at the target's height minus the offset";
  heroObject->transform().SetPosition({-6, 4, 2});
  world.Frames(1);
  // k = 3 × 1/60 = 0.05 of the gap per frame.
  EXPECT_NEAR(Rig().x, -6 * 0.05f, 1e-4);
  // The depth aimed at is the hero's z plus the distance, 2 + 5 = 7. From 5, one step covers 0.05
  // of the gap of 2 and gives 5.1.
  EXPECT_NEAR(Rig().z, 5 + (7 - 5) * 0.05f, 1e-4);
  EXPECT_NEAR(Rig().y, start.y, 1e-4) << "DampY 0 holds the height";
  // 300 steps, each leaving 0.95 of the gap, shrink 6 units to about a millionth.
  world.Seconds(5);
  EXPECT_NEAR(Rig().x, -6, 0.01f);
  EXPECT_NEAR(Rig().z, 7, 0.01f);
}

TEST_F(CameraFollowTest, TheArenaBoxSetsTheRightLimitOnlyWhileItIsUsed) {
  Load(R"(, "MinLeft": 10, "MaxRight": -5, "AreaColliderViewOffset": 2)", {-40, 0, 0});
  auto* arena = kl::GameObject::Find("Arena")->GetComponent<kl::BoxCollider>();
  struct Case {
    bool box, use;
    float x;
  };
  // The hero at x -40 is beyond every limit, so the rig rests on whichever one is in force:
  // MaxRight at -5, or the box's x plus AreaColliderViewOffset, -20 + 2 = -18. The box counts only
  // when it is both set and in use.
  for (const Case& c : {Case{false, false, -5}, Case{true, false, -5}, Case{true, true, -18}}) {
    follow->CurrentAreaCollider = c.box ? arena : nullptr;
    follow->UseWaveAreaCollider = c.use;
    world.Seconds(4);
    EXPECT_NEAR(Rig().x, c.x, 1e-3) << c.box << c.use;
  }
  kl::GameObject::Find("Arena")->transform().SetPosition({-30, 0, 0});
  world.Seconds(4);
  EXPECT_NEAR(Rig().x, -28, 1e-3) << "the limit follows the box as it moves on";
  // Without a collider the follower clears the flag itself. Handing the collider back does not set
  // it again, so the rig returns to MaxRight.
  follow->CurrentAreaCollider = nullptr;
  world.Frames(1);
  EXPECT_FALSE(follow->UseWaveAreaCollider) << "switched off for good";
  follow->CurrentAreaCollider = arena;
  world.Seconds(4);
  EXPECT_NEAR(Rig().x, -5, 1e-3);
}

TEST_F(CameraFollowTest, TheRigLooksAlongMinusZPitchedByTheViewAngle) {
  Load(R"(, "viewAngle": 10)");
  world.Frames(1);
  // The pitch is twice this angle, about 6.4 degrees upwards and not 10: 10 and 180 act as two
  // parts of a quaternion, whose ratio gives half the angle.
  float a = std::atan2(10.0f, 180.0f);
  kl::Vector3 forward = follow->transform().Forward();
  EXPECT_NEAR(forward.x, 0, 1e-5);
  EXPECT_NEAR(forward.y, std::sin(2 * a), 1e-5);
  EXPECT_NEAR(forward.z, -std::cos(2 * a), 1e-5);
}

TEST_F(CameraFollowTest, AHeroThatAppearsAfterTheRigStartedIsFramedAtOnce) {
  // As in a level scene: the layout holding the hero's spawn point is switched on in the same
  // start-up pass in which the rig first runs.
  world.LoadSceneJson(R"({"objects": [{"name": "Rig", "components": [{"type": "CameraFollow",
    "heightOffset": -3, "distanceToTarget": 8, "MinLeft": 100, "MaxRight": -100}]}]})");
  // The rig's first frame runs with no object tagged "Player" to follow.
  world.Frames(1);
  follow = kl::FindObjectOfType<CameraFollow>();
  kl::GameObject* hero = kl::GameObject::Create("Hero");
  hero->SetTag("Player");
  hero->transform().SetPosition({-4, 0.1f, 0});
  world.Frames(1);
  // A damped step of 0.05 would have moved the rig only to -0.2, so reaching -4 in one frame shows
  // that it was placed, not eased. The height is 0.1 - (-3) = 3.1.
  EXPECT_NEAR(Rig().x, -4, 1e-4);
  EXPECT_NEAR(Rig().y, 3.1f, 1e-4) << "no rise from the floor to the hero's height";
}

}  // namespace
