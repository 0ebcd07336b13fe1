// Camera shakes and slow motion, on the virtual clock.
#include <gtest/gtest.h>

#include "core/MathUtilities.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/camera/CamShake.h"
#include "player/camera/CamSlowMotionDelay.h"
#include "support/test_world.h"

namespace {

// Each camera test adds one effect to a bare camera object, triggers it and steps the clock by
// whole frames, so that the frame on which the effect ends can be checked exactly. Shakes are read
// from the object's local position, slow motion from kl::Time. The easing test at the end needs
// neither world nor camera.
class CameraEffectsTest : public ::testing::Test {
 protected:
  kl::test::TestWorld world;
  // Declared after the world because members are built in order, and the object needs a world to
  // be created in.
  kl::GameObject* cam = kl::GameObject::Create("Camera");
};

TEST_F(CameraEffectsTest, AShakeLastsTimeSquaredAndFollowsTheCurvesSigns) {
  auto* shake = cam->AddComponent<CamShake>();
  shake->camShakeX = kl::AnimationCurve::Linear(0, 1, 1, 1);    // constant +1
  shake->camShakeY = kl::AnimationCurve::Linear(0, -2, 1, -2);  // constant -2
  world.Frames(1);
  // The argument scales the curves and, squared, gives the duration: 1 × 0.5 and -2 × 0.5 for the
  // offset, 0.5² = 0.25 s for the time. The offset is there at once, before another frame runs.
  shake->Shake(0.5f);
  EXPECT_EQ(cam->transform().LocalPosition(), kl::Vector3(0.5f, -1.0f, 0));
  // 0.25 s at 60 frames a second: the parameter reaches 0.5 after 15 frames.
  world.Frames(14);
  EXPECT_EQ(cam->transform().LocalPosition(), kl::Vector3(0.5f, -1.0f, 0));
  world.Frames(1);
  EXPECT_EQ(cam->transform().LocalPosition(), kl::Vector3::Zero());
}

TEST_F(CameraEffectsTest, RandomizedShakesFlipWholeAxes) {
  auto* shake = cam->AddComponent<CamShake>();
  shake->camShakeX = kl::AnimationCurve::Linear(0, 1, 1, 1);
  shake->randomize = true;
  // Each shake would last 1 s but is replaced after 20 frames. Were both signs equally likely, 20
  // shakes would all agree only about once in 500,000 runs.
  std::set<float> seen;
  for (int i = 0; i < 20; ++i) {
    shake->Shake(1.0f);
    seen.insert(cam->transform().LocalPosition().x);
    world.Frames(20);
  }
  EXPECT_EQ(seen, (std::set<float>{-1.0f, 1.0f}));
}

TEST_F(CameraEffectsTest, SlowMotionLastsRealTimeAndRestoresTheSettingsTimeScale) {
  auto* slow = cam->AddComponent<CamSlowMotionDelay>();
  world.Frames(1);
  float game0 = kl::Time::GameTime();
  slow->StartSlowMotionDelay(1.0f);
  EXPECT_FLOAT_EQ(kl::Time::TimeScale(), 0.2f);
  world.Frames(59);
  EXPECT_FLOAT_EQ(kl::Time::TimeScale(), 0.2f);
  world.Frames(1);
  EXPECT_FLOAT_EQ(kl::Time::TimeScale(), 1.0f);
  // Sixty frames are one real second, and at a scale of 0.2 game time moves on by only 0.2 s.
  EXPECT_NEAR(kl::Time::GameTime() - game0, 0.2f, 0.01f);
}

TEST_F(CameraEffectsTest, ANewSlowMotionRequestRestartsTheTiming) {
  auto* slow = cam->AddComponent<CamSlowMotionDelay>();
  world.Frames(1);
  slow->StartSlowMotionDelay(1.0f);
  world.Frames(30);
  slow->StartSlowMotionDelay(1.0f);
  // Now 75 frames after the first request but only 45 after the second. Had the first timing kept
  // running, the scale would have been restored at frame 60.
  world.Frames(45);
  EXPECT_FLOAT_EQ(kl::Time::TimeScale(), 0.2f);
  world.Frames(15);
  EXPECT_FLOAT_EQ(kl::Time::TimeScale(), 1.0f);
}

TEST(MathUtilities, EasingCurvesMeetTheirEndsAndBendTheRightWay) {
  EXPECT_FLOAT_EQ(MathUtilities::Sinerp(2, 4, 0), 2);
  EXPECT_FLOAT_EQ(MathUtilities::Sinerp(2, 4, 1), 4);
  EXPECT_GT(MathUtilities::Sinerp(0, 1, 0.5f), 0.5f);  // ease out: ahead at the middle
  EXPECT_LT(MathUtilities::Coserp(0, 1, 0.5f), 0.5f);  // ease in: behind
  // This curve passes exactly through the middle, so it favours neither end.
  EXPECT_FLOAT_EQ(MathUtilities::CoSinLerp(0, 1, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(MathUtilities::Coserp(0, 1, 2.0f), 1.0f) << "clamped";
}

}  // namespace
