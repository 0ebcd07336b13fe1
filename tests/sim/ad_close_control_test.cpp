// The full-screen ad's close control as a player at the window uses it (the ad stays until it
// is closed): a click or a touch on the control or Escape closes it, nothing else does, a click
// on the rest of the ad is the ad's click, and a rewarded ad closed before its watch time pays
// nothing while one watched to the end pays.
#include <gtest/gtest.h>

#include <functional>

#include "core/PrefKeys.h"
#include "engine/input/input_device.h"
#include "engine/input/pointer_input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_events.h"
#include "support/ad_screen.h"

namespace {

namespace PointerInput = kl::engine::PointerInput;

// A point of the close control's rectangle (fractions of its size from its top-left corner), as
// the pointer counts it: from the bottom of the screen.
kl::Vector2 OnControl(float fx = 0.5f, float fy = 0.5f) {
  const kl::Rect r = kl::sim::AdsStandIn::CloseControl();
  return {r.x + r.width * fx, 720 - (r.y + r.height * fy)};
}

struct CloseCase {
  const char* name;
  std::function<void()> input;  // queued while the ad is on screen
  bool closes;
  bool clicksTheAd;
};

class CloseControlTest : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseControlTest, OnlyTheControlOrEscapeClosesTheAd) {
  kl::test::TestWorld world;
  kl::test::AdScreen ads(world, kl::test::HealthyDevice(), true, false);
  AdsManager::Instance()->ShowInterstitial();
  world.Frames(2);
  ASSERT_EQ(ads.network().OnScreen(), "interstitial");
  GetParam().input();
  world.Frames(3);
  EXPECT_EQ(!ads.network().OnScreen().has_value(), GetParam().closes);
  EXPECT_EQ(kl::Log::Contains("Interstitial ad was clicked."), GetParam().clicksTheAd);
  world.Seconds(10);
  EXPECT_EQ(!ads.network().OnScreen().has_value(), GetParam().closes)
      << "in the window a watched ad waits to be closed";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CloseControlTest,
    testing::Values(CloseCase{"MouseClickOnTheControl",
                              [] {
                                PointerInput::QueueDown(kl::kMousePointerId, OnControl());
                                PointerInput::QueueUp(kl::kMousePointerId, OnControl(0.9f, 0.9f));
                              },
                              true, false},
                    CloseCase{"TouchOnTheControl",
                              [] {
                                PointerInput::QueueDown(0, OnControl(0.1f, 0.2f));
                                PointerInput::QueueUp(0, OnControl(0.1f, 0.2f));
                              },
                              true, false},
                    CloseCase{"Escape",
                              [] { kl::engine::InputDevice::Get().QueueTap(kl::KeyCode::Escape); },
                              true, false},
                    CloseCase{"PressedOnTheControlReleasedOffIt",
                              [] {
                                PointerInput::QueueDown(kl::kMousePointerId, OnControl());
                                PointerInput::QueueUp(kl::kMousePointerId, {640, 360});
                              },
                              false, false},
                    CloseCase{"ClickElsewhere",
                              [] {
                                PointerInput::QueueDown(kl::kMousePointerId, {640, 360});
                                PointerInput::QueueUp(kl::kMousePointerId, {640, 360});
                              },
                              false, true},
                    CloseCase{"AnotherKey",
                              [] { kl::engine::InputDevice::Get().QueueTap(kl::KeyCode::Space); },
                              false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloseControl, ARewardedAdClickedShutEarlyPaysNothingAndWatchedToTheEndPays) {
  kl::test::TestWorld world;
  kl::test::AdScreen ads(world, kl::test::HealthyDevice(), true, false);
  auto click = [&] {
    PointerInput::QueueDown(kl::kMousePointerId, OnControl());
    PointerInput::QueueUp(kl::kMousePointerId, OnControl());
    world.Frames(2);
  };
  AdsManager::Instance()->ShowRewardBasedVideo(10);
  world.Seconds(4.5);
  click();
  ASSERT_FALSE(ads.network().OnScreen());
  world.Seconds(1);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);

  AdsManager::Instance()->ShowRewardBasedVideo(10);
  world.Frames(1);
  ASSERT_EQ(ads.network().OnScreen(), "rewarded");
  world.Seconds(5);
  click();
  ASSERT_FALSE(ads.network().OnScreen());
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 2000);
}

}  // namespace
