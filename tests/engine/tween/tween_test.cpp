// Tweens on the virtual clock: delays, easing, game time against real time, completion
// callbacks, and tweens whose object is gone.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "support/test_world.h"

namespace {

using kl::Ease;
using kl::Vector3;

TEST(EaseTest, CurvesHaveTheirShapes) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // The expected values follow from the curves: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
  // at 0.75 it is 1 - 2 * 0.25 * 0.25 = 0.875. OutBack goes past 1 on its way, and InBack mirrors
  // it below 0: 1 - 1.08770 = -0.08770.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289f},       {Ease::OutBack, 0.5f, 1.08770f},
      {Ease::InBack, 0.5f, -0.08770f},      {Ease::InOutFlash, 0.5f, 1.0f},
      {Ease::InOutFlash, 2 / 3.0f, 1.125f}, {Ease::InOutFlash, 0.9f, 1.02328f},
      {Ease::Linear, 1.5f, 1.0f},  // outside 0..1 the curves hold their ends
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(kl::EaseValue(c.ease, c.t), c.value, 1e-4)
        << *DescribeEnum(Ease{}).NameOf(static_cast<int32_t>(c.ease)) << " at " << c.t;
  }
  // Walks the enum's own description, so a curve added there has its ends checked without a new
  // row above.
  for (const auto& [name, value] : DescribeEnum(Ease{}).members) {
    EXPECT_NEAR(kl::EaseValue(static_cast<Ease>(value), 0), 0, 1e-6) << name;
    EXPECT_NEAR(kl::EaseValue(static_cast<Ease>(value), 1), 1, 1e-6) << name;
  }
}

class TweenTest : public ::testing::Test {
 protected:
  kl::test::TestWorld world;  // 60 frames a second
  // Members are built in declaration order, so the world stands before this object is created.
  kl::GameObject* wheel = kl::GameObject::Create("Wheel");
  int completions = 0;
};

TEST_F(TweenTest, ARealTimeScaleTweenWithADelayCompletesWhileTheGameIsPaused) {
  kl::Time::SetTimeScale(0);
  // Delay and duration add up: the tween ends 0.2 + 1.0 = 1.2 s after its start, which is frame
  // 72.
  kl::Tweens::Scale(wheel->transform(), {1.25f, 1.25f, 1}, 1.0f)
      .SetDelay(0.2f)
      .SetEase(Ease::InOutFlash)
      .SetRealTime(true)
      .OnComplete([this] { ++completions; });
  // Adds 10 rather than 1, so a count of 1 below proves that only the real-time tween completed.
  kl::GameObject* paused = kl::GameObject::Create("Paused");
  kl::Tweens::Scale(paused->transform(), {2, 2, 2}, 1.0f).OnComplete([this] { completions += 10; });

  world.Frames(12);  // 0.2 s: the delay
  EXPECT_EQ(wheel->transform().LocalScale(), Vector3::One());
  world.Frames(30);  // half way: the flash curve is at the end value already
  EXPECT_NEAR(wheel->transform().LocalScale().x, 1.25f, 1e-4);
  // Frame 52 is 0.867 s; less the delay that is 0.667 of the duration, where the curve gives 1.125
  // and x is 1.28125.
  world.Frames(10);  // two thirds: its peak
  EXPECT_NEAR(wheel->transform().LocalScale().x, 1 + 0.25f * 1.125f, 1e-4);
  EXPECT_NEAR(wheel->transform().LocalScale().z, 1, 1e-6);
  world.Frames(19);  // 1.183 s
  EXPECT_EQ(completions, 0);
  world.Frames(1);  // 1.2 s
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(wheel->transform().LocalScale(), (Vector3{1.25f, 1.25f, 1}));
  world.Frames(60);
  EXPECT_EQ(completions, 1) << "once; the game-time tween waits for the game to go on";
  EXPECT_EQ(paused->transform().LocalScale(), Vector3::One());
}

TEST_F(TweenTest, AGameTimeMoveFollowsTheTimeScaleAndACallbackMayStartTheNextTween) {
  wheel->transform().SetPosition({0, 0, 0});
  // Declared outside the callback that assigns it, so the test can ask about the second tween
  // after the callback has returned.
  kl::Tween bar;
  kl::Tweens::Move(wheel->transform(), {60, 0, 30}, 0.5f).OnComplete([&] {
    ++completions;
    // Out over 0.1 s, then back over 0.05 s, as a counter's pulse does.
    bar = kl::Tweens::Scale(wheel->transform(), {1.5f, 1.5f, 1.5f}, 0.1f).OnComplete([&] {
      kl::Tweens::Scale(wheel->transform(), Vector3::One(), 0.05f).OnComplete([&] {
        completions += 10;
      });
    });
  });
  world.Frames(15);  // 0.25 s: half way
  EXPECT_NEAR(wheel->transform().Position().x, 30, 1e-3);
  EXPECT_NEAR(wheel->transform().Position().z, 15, 1e-3);
  kl::Time::SetTimeScale(0.5f);
  // 30 frames at half speed add 0.25 s to the 0.25 s already played, which ends the 0.5 s move on
  // the last of them.
  world.Frames(30);  // 0.25 s of game time more: there
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(wheel->transform().Position(), (Vector3{60, 0, 30}));
  EXPECT_TRUE(bar.IsActive());
  kl::Time::SetTimeScale(1);
  world.Frames(6);
  EXPECT_FALSE(bar.IsActive());
  EXPECT_EQ(wheel->transform().LocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));
  // The way back lasts 0.05 s, or three frames, counted from the frame after the one whose
  // callback started it; two frames are therefore not enough.
  world.Frames(2);
  EXPECT_EQ(completions, 1);
  world.Frames(1);
  EXPECT_EQ(completions, 11);
  EXPECT_EQ(wheel->transform().LocalScale(), Vector3::One());
}

TEST_F(TweenTest, TweensOfADestroyedObjectAndKilledTweensStopWithoutTheirCallback) {
  kl::GameObject* coin = kl::GameObject::Create("Coin");
  kl::Tween flight = kl::Tweens::Move(coin->transform(), {100, 0, 0}, 1.0f).SetRealTime(true);
  flight.OnComplete([this] { ++completions; });
  kl::Tween spin = kl::Tweens::Scale(wheel->transform(), {3, 3, 3}, 1.0f);
  spin.OnComplete([this] { ++completions; });
  world.Frames(30);
  // Both tweens are half way here, and the 60 frames that follow would take them past their ends
  // if they still ran.
  kl::Destroy(coin);
  spin.Kill();
  Vector3 killedAt = wheel->transform().LocalScale();
  world.Frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(flight.IsActive());
  EXPECT_FALSE(spin.IsActive());
  // Killing leaves the scale where it was, 1 + (3 - 1) * 0.5 = 2, neither finished nor put back.
  EXPECT_EQ(wheel->transform().LocalScale(), killedAt);
  EXPECT_NEAR(killedAt.x, 2, 1e-3);
  EXPECT_TRUE(world.ErrorLines().empty());
  spin.SetDelay(1).OnComplete([] {});  // a handle to an ended tween does nothing
}

}  // namespace
