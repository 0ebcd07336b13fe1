// Sliders, image fills and immediate-mode labels as a player (or the renderer) sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/pointer_input.h"
#include "engine/ui/ui_system.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace {

namespace PointerInput = kl::engine::PointerInput;
using kl::Vector2;

// Drives three pieces of UI through a running world and checks what comes out: slider values and
// fill size, the outline of a partly filled image, and the list of labels drawn in a frame. Slider
// callbacks reach the tests through this one static list, filled by a probe component that the
// scene binds to the slider. The list outlives each test, so the slider fixture empties it before
// loading its scene.
std::vector<float>& Changes() {
  static std::vector<float> changes;
  return changes;
}

// Bound to the slider's onValueChanged: records the value it finds.
class UiSliderProbe : public kl::Component {
  KL_TYPE(UiSliderProbe)
  kl::Ref<kl::Slider> slider;
  // Reads the value back from the slider, so a recorded number also shows that the new value was
  // already stored when the callback ran.
  void Changed() { Changes().push_back(slider->Value()); }
  static void Describe(kl::TypeBuilder<UiSliderProbe>& t) {
    t.Field("slider", &UiSliderProbe::slider).Op("Changed", &UiSliderProbe::Changed);
  }
};
// Registration lets the scene text below name this type and its Changed operation.
KL_REGISTER(UiSliderProbe);

// The slider covers (100, 100) 400 x 40 on the screen; its scene value lies above its range.
constexpr const char* kSliderScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiSliderProbe", "id": 1,
     "slider": 2}],
   "children": [
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [400, 40]},
      {"type": "Image"},
      {"type": "Slider", "id": 2, "minValue": 0, "maxValue": 10, "value": 25, "fillRect": 3,
       "onValueChanged": [{"target": 1, "op": "Changed"}]}],
     "children": [
      {"name": "Fill", "id": 3, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "raycastTarget": false}]}]}]}]})";

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the load, not after, so that a callback fired while the scene's value is
    // taken in would still be seen.
    Changes().clear();
    world.LoadSceneJson(kSliderScene);
    world.Frames(1);
    slider = world.world().FindByPath("/Canvas/Volume")->GetComponent<kl::Slider>();
    fill = world.world().FindByPath("/Canvas/Volume/Fill")->GetComponent<kl::RectTransform>();
  }
  // A press and release at one spot in one frame. The y of 120 is the middle of the slider, which
  // spans 100 to 140.
  void Press(float x) {
    PointerInput::QueueDown(0, {x, 120});
    PointerInput::QueueUp(0, {x, 120});
    world.Frames(1);
  }
  kl::test::TestWorld world;
  kl::Slider* slider = nullptr;
  kl::RectTransform* fill = nullptr;
};

TEST_F(SliderTest, TheValueStaysInItsRangeAndTheFillFollowsIt) {
  EXPECT_EQ(slider->Value(), 10) << "the scene's 25 clamps to the maximum";
  EXPECT_FLOAT_EQ(fill->ScreenRect().width, 400);
  EXPECT_TRUE(Changes().empty()) << "taking the scene's value is not a change";

  // The value starts at 10, so -3 clamps to 0 and is the one change reported. The silent set to
  // 2.5 moves the value and the fill but adds nothing to the list.
  slider->SetValue(-3);
  slider->SetValue(0);  // no change, no call
  slider->SetValueWithoutNotify(2.5f);
  EXPECT_EQ(Changes(), std::vector<float>{0});
  EXPECT_EQ(slider->Value(), 2.5f);
  EXPECT_FLOAT_EQ(fill->ScreenRect().x, 100);
  // 2.5 of 10 is a quarter, and a quarter of 400 is 100; the left edge stays at 100.
  EXPECT_FLOAT_EQ(fill->ScreenRect().width, 100);
}

TEST_F(SliderTest, ThePointerSetsTheValueAlongTheSlider) {
  // The value is (x - 100) / 400 x 10: 200 gives 2.5 and 400 gives 7.5. At 900 it clamps to 10,
  // and the drag still counts although the pointer has left the slider. The release at the same
  // place reports no further change.
  PointerInput::QueueDown(0, {200, 120});  // a quarter of the way
  PointerInput::QueueMove(0, {400, 110});  // three quarters
  PointerInput::QueueMove(0, {900, 300});  // far beyond the right end
  PointerInput::QueueUp(0, {900, 300});
  world.Frames(1);
  EXPECT_EQ(Changes(), (std::vector<float>{2.5f, 7.5f, 10}));

  slider->interactable = false;
  // This spot would give 2.5 on a working slider, so a value still at 10 shows the press was
  // ignored.
  Press(200);
  EXPECT_EQ(slider->Value(), 10);
}

// One 100 x 100 image centred on the screen, shaped per case.
TEST(ImageFillTest, TheVisibleOutlineShowsTheFilledPart) {
  kl::test::TestWorld world;
  world.LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Bar", "components": [{"type": "RectTransform"},
      {"type": "Image", "imageType": "Filled"}]}]}]})");
  world.Frames(1);
  auto* image = world.world().FindByPath("/Canvas/Bar")->GetComponent<kl::Image>();
  using kl::FillMethod;
  using kl::ImageType;
  struct Case {
    ImageType type;
    FillMethod method;
    float amount;
    bool clockwise;
    std::vector<Vector2> outline;
  };
  // Points are relative to the image's centre, so the edges lie at -50 and 50. A simple image
  // ignores the amount. A radial outline begins at the centre, goes to the top middle, then round
  // the corners in the fill direction: a clockwise quarter is the upper right square, and a half
  // adds the lower right corner. An amount of 0 has no outline at all.
  const std::vector<Case> cases = {
      {ImageType::Simple,
       FillMethod::Horizontal,
       0.3f,
       true,
       {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}},
      {ImageType::Filled,
       FillMethod::Horizontal,
       0.25f,
       true,
       {{-50, -50}, {-25, -50}, {-25, 50}, {-50, 50}}},
      {ImageType::Filled,
       FillMethod::Vertical,
       0.5f,
       true,
       {{-50, -50}, {50, -50}, {50, 0}, {-50, 0}}},
      {ImageType::Filled, FillMethod::Radial360, 0.25f, true, {{0, 0}, {0, 50}, {50, 50}, {50, 0}}},
      {ImageType::Filled,
       FillMethod::Radial360,
       0.25f,
       false,
       {{0, 0}, {0, 50}, {-50, 50}, {-50, 0}}},
      {ImageType::Filled,
       FillMethod::Radial360,
       0.5f,
       true,
       {{0, 0}, {0, 50}, {50, 50}, {50, -50}, {0, -50}}},
      {ImageType::Filled, FillMethod::Horizontal, 0, true, {}},
  };
  for (const Case& c : cases) {
    image->imageType = c.type;
    image->fillMethod = c.method;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    std::vector<Vector2> outline = image->VisibleOutline();
    // Points are compared in order, so the starting point and direction count too. The size must
    // match first, or the loop could index past the shorter list.
    ASSERT_EQ(outline.size(), c.outline.size()) << static_cast<int>(c.method) << " " << c.amount;
    for (size_t i = 0; i < outline.size(); ++i) {
      EXPECT_NEAR(outline[i].x, c.outline[i].x, 1e-3) << i;
      EXPECT_NEAR(outline[i].y, c.outline[i].y, 1e-3) << i;
    }
  }
  image->SetFillAmount(1.7f);
  EXPECT_EQ(image->FillAmount(), 1);
}

// Draws one label a frame while enabled.
class UiLabelProbe : public kl::Component {
  KL_TYPE(UiLabelProbe)
  void OnGUI() override {
    kl::GUIStyle style;
    style.fontSize = 36;
    kl::GUI::Label({0, 0, 1280, 14}, "frame " + std::to_string(kl::Time::FrameCount()), style);
  }
};
KL_REGISTER(UiLabelProbe);

TEST(GuiLabelTest, LabelsDrawnInOnGuiLastOneFrame) {
  kl::test::TestWorld world;
  auto* probe = kl::GameObject::Create("Fps")->AddComponent<UiLabelProbe>();
  // Two frames are needed: if labels piled up, the list would hold both "frame 1" and "frame 2".
  world.Frames(2);
  const auto& labels = kl::engine::UiSystem::Get().Labels();
  ASSERT_EQ(labels.size(), 1u) << "the previous frame's label is gone";
  EXPECT_EQ(labels[0].text, "frame 2");
  EXPECT_EQ(labels[0].style.fontSize, 36);
  EXPECT_EQ(labels[0].rect, (kl::Rect{0, 0, 1280, 14}));
  // With the probe off nothing draws, so the old label has to go without a new one replacing it.
  probe->SetEnabled(false);
  world.Frames(1);
  EXPECT_TRUE(kl::engine::UiSystem::Get().Labels().empty());
}

}  // namespace
