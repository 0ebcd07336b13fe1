// The interface helpers on the virtual clock: the hand pointer's pulses and the fader.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/time.h"
#include "player/input/InputManager.h"
#include "player/ui/ButtonFlicker.h"
#include "player/ui/HandPointer.h"
#include "player/ui/UIFader.h"
#include "player/ui/UIHelpText.h"
#include "support/test_world.h"

namespace {

// Builds small canvases from scene text, drives the helpers by the virtual clock and reads whether
// their graphics are enabled and how opaque they are. The fixture's canvas serves the hand pointer
// and the fader, and SetUp runs a frame so that both have started before a test calls them. The
// label tests need other scenes and make their own worlds.
class HudHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Hand", "components": [{"type": "RectTransform"}, {"type": "Image", "id": 2},
          {"type": "HandPointer", "sprite": 2, "alphaCurve": [[0, 0], [1, 1]]}]},
        {"name": "Fade", "components": [{"type": "RectTransform"}, {"type": "Image", "id": 3},
          {"type": "UIFader", "img": 3}]}]}]})");
    world.Frames(1);
    hand = kl::FindObjectOfType<HandPointer>();
    fader = kl::FindObjectOfType<UIFader>();
  }
  kl::test::TestWorld world;
  HandPointer* hand = nullptr;
  UIFader* fader = nullptr;
};

TEST_F(HudHelpersTest, TheHandShowsAfterItsDelayAndPulsesEveryCycleWhileActive) {
  EXPECT_FALSE(hand->sprite->Enabled()) << "hidden when created";
  hand->ActivateHandPointer();
  // The checks at 0.95 s and 1.05 s close in on a delay of about 1 s from both sides.
  world.Seconds(0.95);
  EXPECT_FALSE(hand->sprite->Enabled());
  world.Seconds(0.1);
  EXPECT_TRUE(hand->sprite->Enabled());
  // Record when each new cycle starts (t jumps back to 1).
  std::vector<float> starts;
  float last = hand->t;
  // 240 frames are 4 s, or 3.2 cycles of 1.25 s, which leaves room for the three starts needed
  // below. Within a cycle t falls, so any rise marks a new one.
  for (int i = 0; i < 60 * 4; ++i) {
    world.Frames(1);
    if (hand->t > last) starts.push_back(kl::Time::GameTime());
    last = hand->t;
  }
  ASSERT_GE(starts.size(), 3u);
  // Gaps between starts are compared, not the times themselves, so the phase at which recording
  // began does not matter. The tolerance is just over one frame of 1/60 s.
  EXPECT_NEAR(starts[1] - starts[0], 1.25f, 0.02f);
  EXPECT_NEAR(starts[2] - starts[1], 1.25f, 0.02f);
  hand->DeActivateHandPointer();
  // Longer than a whole cycle, so the running one has ended whatever its phase was.
  world.Seconds(1.3);
  EXPECT_FALSE(hand->sprite->Enabled()) << "the running cycle finishes, no new one starts";
}

TEST_F(HudHelpersTest, AFadeInGoesFromOpaqueToHiddenAndAFadeOutStaysShown) {
  // The arguments are the kind, the length and the wait before the start. Fading in clears the
  // covering image away: alpha falls from 1 to 0, and then the image is disabled.
  fader->Fade(FADE::FadeIn, 1.0f, 0);
  world.Frames(1);
  EXPECT_TRUE(fader->img->Enabled());
  EXPECT_NEAR(fader->img->color.a, 1.0f, 0.02f) << "a fade waits one frame even with no delay";
  world.Seconds(0.5);
  EXPECT_NEAR(fader->img->color.a, 0.5f, 0.05f);
  world.Seconds(0.6);
  EXPECT_FALSE(fader->img->Enabled());
  // Half a second long after a wait of 1 s: still waiting at 0.9 s, and finished by 1.5 s, before
  // the check at 1.7 s.
  fader->Fade(FADE::FadeOut, 0.5f, 1.0f);
  world.Seconds(0.9);
  EXPECT_FALSE(fader->img->Enabled()) << "still waiting for its start";
  world.Seconds(0.8);
  EXPECT_TRUE(fader->img->Enabled());
  EXPECT_FLOAT_EQ(fader->img->color.a, 1.0f);
}

TEST(HudLabels, AButtonLabelBlinksForItsDurationThenStaysShown) {
  kl::test::TestWorld world;
  world.LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Next", "components": [{"type": "RectTransform"},
      {"type": "Text", "id": 2, "text": "NEXT"}, {"type": "ButtonFlicker", "buttonText": 2}]}]}]})");
  world.Frames(1);
  auto* flicker = kl::FindObjectOfType<ButtonFlicker>();
  flicker->StartButtonFlicker();
  int hiddenFrames = 0;
  // 55 frames take 0.92 s, within the blinking. The 0.2 s added later leads to 1.12 s, where the
  // label must be shown whichever phase the blinking ended in.
  for (int i = 0; i < 55; ++i) {
    world.Frames(1);
    hiddenFrames += flicker->buttonText->Enabled() ? 0 : 1;
  }
  EXPECT_GT(hiddenFrames, 10);
  world.Seconds(0.2);
  EXPECT_TRUE(flicker->buttonText->Enabled());
}

TEST(HudLabels, TheKeyboardHelpSlidesAwayOrGoesAtOnceOnTouchDevices) {
  struct Case {
    bool input;  // an input manager, which forces touch input
    double seconds;
    bool gone;
  };
  // With an input manager the help is gone within 0.1 s. Without one it is still there at 6.5 s
  // and removed by 9.5 s.
  for (const Case& c : {Case{true, 0.1, true}, Case{false, 6.5, false}, Case{false, 9.5, true}}) {
    // Made anew for each case, so the clock starts again and no object is carried over.
    kl::test::TestWorld world;
    // The text ends in a comma because the Canvas follows it in the list; left empty, the list is
    // still valid.
    std::string input =
        c.input ? R"({"name": "Input", "components": [{"type": "InputManager"}]},)" : "";
    world.LoadSceneJson(R"({"objects": [)" + input + R"(
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Help", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
          {"type": "UIHelpText"}]}]}]})");
    world.Seconds(c.seconds);
    EXPECT_EQ(kl::FindObjectOfType<UIHelpText>() == nullptr, c.gone) << c.input << c.seconds;
  }
}

}  // namespace
