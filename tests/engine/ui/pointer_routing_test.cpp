// Pointer routing: the topmost element under a pointer takes its press, the press's element
// gets its drags and its release, and a button runs its bound operations on a release over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/pointer_input.h"
#include "engine/ui/click.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace {

using kl::engine::ClickOutcome;
namespace PointerInput = kl::engine::PointerInput;

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// What buttons call: records which one ran.
class UiCallProbe : public kl::Component {
  KL_TYPE(UiCallProbe)
  void Ping(int n) { Heard().push_back("ping " + std::to_string(n)); }
  static void Describe(kl::TypeBuilder<UiCallProbe>& t) { t.Op("Ping", &UiCallProbe::Ping); }
};
KL_REGISTER(UiCallProbe);

// Records the pointer events it is sent, with where the pointer was.
class UiPointerProbe : public kl::Component,
                       public kl::IPointerDownHandler,
                       public kl::IDragHandler,
                       public kl::IPointerUpHandler {
  KL_TYPE(UiPointerProbe)
  std::string label;
  void Record(const char* what, const kl::PointerEventData& e) {
    Heard().push_back(label + " " + what + " " + std::to_string(e.pointerId) + " " +
                      std::to_string(static_cast<int>(e.position.x)) + "," +
                      std::to_string(static_cast<int>(e.position.y)));
  }
  void OnPointerDown(const kl::PointerEventData& e) override { Record("down", e); }
  void OnDrag(const kl::PointerEventData& e) override { Record("drag", e); }
  void OnPointerUp(const kl::PointerEventData& e) override { Record("up", e); }
  static void Describe(kl::TypeBuilder<UiPointerProbe>& t) {
    t.Field("label", &UiPointerProbe::label);
  }
};
KL_REGISTER(UiPointerProbe);

// Screen areas (canvas 1280 x 720 at scale 1, anchors and pivots at the lower-left corner):
//   Panel    the whole screen, a plain image
//   Deep     (100, 100) 200 x 100, a button three levels down, its label covering its middle
//   Off      (100, 300) 200 x 100, an inactive button; OffParent holds one under an inactive parent
//   Stuck    (100, 450) 200 x 100, a button that is not interactable
//   Back, Front  (600, 100) 200 x 100, overlapping siblings (Front later, so on top)
//   Ghost    (600, 300) 200 x 100, over Under but not a raycast target
//   Pad      (900, 100) 200 x 200, a pointer probe
//   Popup    (550, 450) 300 x 200 on a canvas with a higher sorting order that comes first,
//            over Hidden at (600, 500) 200 x 100
constexpr const char* kPointerScene = R"({"objects": [
  {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 1}],
   "children": [
    {"name": "Popup", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [550, 450], "sizeDelta": [300, 200]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Ping", "arg": 8}]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiCallProbe", "id": 1}],
   "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}],
     "children": [
      {"name": "Row", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [
        {"name": "Deep", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Ping", "arg": 1}]}],
         "children": [
          {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [120, 40]},
            {"type": "Text", "text": "Play"}]}]}]}]},
    {"name": "Off", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 300], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Ping", "arg": 2}]}]},
    {"name": "OffParent", "active": false, "components": [{"type": "RectTransform"}],
     "children": [
      {"name": "Inner", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": 1, "op": "Ping", "arg": 2}]}]}]},
    {"name": "Stuck", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 450], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "interactable": false,
       "onClick": [{"target": 1, "op": "Ping", "arg": 3}]}]},
    {"name": "Back", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [600, 100], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Ping", "arg": 4}]}]},
    {"name": "Front", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [600, 100], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Ping", "arg": 5}]}]},
    {"name": "Under", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [600, 300], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Ping", "arg": 6}]}]},
    {"name": "Ghost", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [600, 300], "sizeDelta": [200, 100]},
      {"type": "Image", "raycastTarget": false}]},
    {"name": "Hidden", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [600, 500], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Ping", "arg": 7}]}]},
    {"name": "Pad", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [900, 100], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "UiPointerProbe", "label": "pad"}]}]}]})";

class PointerRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Heard().clear();
    world.LoadSceneJson(kPointerScene);
    world.Frames(1);
  }
  kl::GameObject& Object(const char* path) { return *world.world().FindByPath(path); }
  void Tap(kl::Vector2 at) {
    PointerInput::QueueDown(kl::kMousePointerId, at);
    PointerInput::QueueUp(kl::kMousePointerId, at);
    world.Frames(1);
  }
  kl::test::TestWorld world;
};

TEST_F(PointerRoutingTest, AClickOnAButtonDeepInTheTreeRunsItsBoundOperation) {
  // The button's centre is under its label, which has no handler: the press goes up to it.
  ASSERT_EQ(kl::engine::QueueClick(Object("/Canvas/Panel/Row/Deep")), ClickOutcome::Queued);
  EXPECT_TRUE(Heard().empty()) << "queued events wait for the frame's input step";
  world.Frames(1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"ping 1"});
  world.Frames(3);
  EXPECT_EQ(Heard().size(), 1u) << "one click runs it once";
}

TEST_F(PointerRoutingTest, ClicksOnInactiveOrNonInteractableButtonsDoNothing) {
  EXPECT_EQ(kl::engine::QueueClick(Object("/Canvas/Off")), ClickOutcome::Inactive);
  EXPECT_EQ(kl::engine::QueueClick(Object("/Canvas/OffParent/Inner")), ClickOutcome::Inactive);
  ASSERT_EQ(kl::engine::QueueClick(Object("/Canvas/Stuck")), ClickOutcome::Queued);
  world.Frames(1);
  // A pointer on the inactive button's place falls through to the panel, which has no handler.
  Tap({150, 350});
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(world.ErrorLines().empty());

  Object("/Canvas/Off").SetActive(true);
  Tap({150, 350});
  EXPECT_EQ(Heard(), std::vector<std::string>{"ping 2"});
}

TEST_F(PointerRoutingTest, TheTopmostRaycastTargetTakesThePointer) {
  struct Case {
    float x, y;
    const char* heard;
  };
  const Case cases[] = {
      {700, 150, "ping 5"},  // the later of two overlapping siblings
      {700, 350, "ping 6"},  // through an image that is not a raycast target
      {650, 550, "ping 8"},  // a canvas with a higher sorting order, though earlier in the scene
  };
  for (const Case& c : cases) {
    Heard().clear();
    Tap({c.x, c.y});
    EXPECT_EQ(Heard(), std::vector<std::string>{c.heard}) << c.x << "," << c.y;
  }
  Object("/Top").SetActive(false);
  Heard().clear();
  Tap({650, 550});
  EXPECT_EQ(Heard(), std::vector<std::string>{"ping 7"}) << "with the popup gone";
}

TEST_F(PointerRoutingTest, DragsAndTheReleaseGoToTheElementThatTookThePress) {
  PointerInput::QueueDown(0, {950, 150});
  PointerInput::QueueMove(0, {1200, 400});  // off the pad
  PointerInput::QueueDown(1, {700, 150});   // a second finger on a button
  PointerInput::QueueUp(0, {20, 20});       // released elsewhere: moved there first
  PointerInput::QueueUp(1, {700, 150});
  world.Frames(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"pad down 0 950,150", "pad drag 0 1200,400",
                                               "pad drag 0 20,20", "pad up 0 20,20", "ping 5"}));
}

TEST_F(PointerRoutingTest, AButtonClicksOnlyWhenReleasedOverItself) {
  PointerInput::QueueDown(kl::kMousePointerId, {700, 150});
  PointerInput::QueueUp(kl::kMousePointerId, {150, 150});   // released over another button
  PointerInput::QueueDown(kl::kMousePointerId, {20, 700});  // pressed on the bare panel
  PointerInput::QueueUp(kl::kMousePointerId, {150, 150});
  world.Frames(1);
  EXPECT_TRUE(Heard().empty());
  // Released over its own label still counts as over the button.
  PointerInput::QueueDown(kl::kMousePointerId, {110, 110});
  PointerInput::QueueUp(kl::kMousePointerId, {200, 150});
  world.Frames(1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"ping 1"});
}

}  // namespace
