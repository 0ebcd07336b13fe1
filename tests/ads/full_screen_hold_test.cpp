// A full-screen ad holds the game behind it, as on a phone: while any of the five formats is on
// screen the game's clock stands still (its time scale untouched), no component of it runs, and
// no key, pointer or touch reaches it; Escape closes the ad and nothing else; the game goes on
// where it stood once the ad has closed.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AppopenManager.h"
#include "engine/input/input_device.h"
#include "engine/input/pointer_input.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/ad_screen.h"

namespace {

// Counts its updates and the presses it sees; its button below counts clicks.
class AdHoldProbe : public kl::Component {
  KL_TYPE(AdHoldProbe)
 public:
  int updates = 0;
  int keyPresses = 0;
  int clicks = 0;
  void Update() override {
    ++updates;
    for (kl::KeyCode k : {kl::KeyCode::Space, kl::KeyCode::Escape})
      if (kl::Input::GetKeyDown(k)) ++keyPresses;
  }
  void Clicked() { ++clicks; }
  static void Describe(kl::TypeBuilder<AdHoldProbe>& t) { t.Op("Clicked", &AdHoldProbe::Clicked); }
};
KL_REGISTER(AdHoldProbe);

// A button over the whole screen: any click the game takes lands on it.
constexpr const char* kAdHoldScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "AdHoldProbe", "id": 1}],
   "children": [
    {"name": "Everywhere", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Clicked"}]}]}]}]})";

struct FormatCase {
  const char* format;
  void (*show)(AdsManager&);
};

class FullScreenHold : public testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(kAdHoldScene, "AdHold");
    world.Frames(2);
    probe = kl::FindObjectOfType<AdHoldProbe>();
    ASSERT_NE(probe, nullptr);
  }
  void Click(kl::Vector2 at) {
    kl::engine::PointerInput::QueueDown(0, at);
    kl::engine::PointerInput::QueueUp(0, at);
  }
  kl::test::TestWorld world;
  kl::test::AdScreen ads{world};
  AdHoldProbe* probe = nullptr;
};

class FullScreenHoldTest : public FullScreenHold, public testing::WithParamInterface<FormatCase> {};

TEST_P(FullScreenHoldTest, TheGameStandsStillBehindTheAdAndGoesOnAfterIt) {
  Click({640, 360});
  world.Frames(2);
  ASSERT_EQ(probe->clicks, 1) << "the game takes a click when no ad is up";

  GetParam().show(*AdsManager::Instance());
  world.Frames(1);
  ASSERT_EQ(ads.network().OnScreen(), GetParam().format);
  const double gameTime = kl::Time::GameTime();
  const double realTime = kl::Time::RealTimeSinceStart();
  const int updates = probe->updates;
  kl::engine::InputDevice::Get().QueueTap(kl::KeyCode::Space);
  Click({640, 360});
  world.Seconds(3);
  EXPECT_EQ(kl::Time::GameTime(), gameTime);
  EXPECT_EQ(kl::Time::RealTimeSinceStart(), realTime);
  EXPECT_EQ(kl::Time::TimeScale(), 1.0f);
  EXPECT_EQ(probe->updates, updates);

  // Watched: headless, it closes by itself.
  ASSERT_TRUE(world.RunUntil([&] { return !ads.network().OnScreen(); }, 2.1));
  EXPECT_EQ(kl::Time::GameTime(), gameTime);
  world.Seconds(1);
  EXPECT_NEAR(kl::Time::GameTime(), gameTime + 1, 1e-3) << "the clock goes on where it stood";
  EXPECT_GT(probe->updates, updates);
  EXPECT_EQ(probe->keyPresses, 0) << "a key pressed during the ad never reached the game";
  EXPECT_EQ(probe->clicks, 1) << "nor did a click";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FullScreenHoldTest,
    testing::Values(
        FormatCase{"interstitial", [](AdsManager& m) { m.ShowInterstitial(); }},
        FormatCase{"level-interstitial", [](AdsManager& m) { m.ShowLevelInterstitial(); }},
        FormatCase{"rewarded", [](AdsManager& m) { m.ShowRewardBasedVideo(99); }},
        FormatCase{"rewarded-interstitial", [](AdsManager& m) { m.ShowRewardedInterstitial(); }},
        FormatCase{"app-open",
                   [](AdsManager&) { AppopenManager::Instance().ShowAdIfAvailable(); }}),
    [](const auto& info) {
      std::string name = info.param.format;
      std::erase(name, '-');
      return name;
    });

TEST_F(FullScreenHold, EscapeClosesTheAdAndReachesNothingElse) {
  AdsManager::Instance()->ShowInterstitial();
  world.Frames(1);
  ASSERT_TRUE(ads.network().OnScreen());
  kl::engine::InputDevice::Get().QueueTap(kl::KeyCode::Escape);
  world.Frames(2);
  EXPECT_FALSE(ads.network().OnScreen());
  world.Frames(5);
  EXPECT_EQ(probe->keyPresses, 0);
}

}  // namespace
