// What a virtual thumb stick does with the screen-to-plane conversion: the knob follows the
// finger on the stick's plane and stays on the circle of its radius when dragged beyond it.
#include <gtest/gtest.h>

#include "engine/input/pointer_input.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace {

namespace PointerInput = kl::engine::PointerInput;
using kl::Vector2;

// A thumb stick as the game builds one: the knob is a child centred on the stick, and its
// anchored position (canvas units) is its offset from the stick's centre.
class UiTestStick : public kl::Component, public kl::IPointerDownHandler, public kl::IDragHandler {
  KL_TYPE(UiTestStick)
  kl::Ref<kl::RectTransform> handle;
  float radius = 40;

  void OnEnable() override { handle->transform().SetParent(&transform()); }
  void Follow(const kl::PointerEventData& e) {
    kl::Vector3 world;
    if (kl::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *GetComponent<kl::RectTransform>(), e.position, e.pressEventCamera, world)) {
      handle->transform().SetPosition(world);
    }
    Vector2 offset = handle->AnchoredPosition();
    if (offset.Magnitude() > radius) handle->SetAnchoredPosition(offset.Normalized() * radius);
  }
  void OnPointerDown(const kl::PointerEventData& e) override { Follow(e); }
  void OnDrag(const kl::PointerEventData& e) override { Follow(e); }
  static void Describe(kl::TypeBuilder<UiTestStick>& t) {
    t.Field("handle", &UiTestStick::handle).Field("radius", &UiTestStick::radius);
  }
};
KL_REGISTER(UiTestStick);

// The stick's centre is at (160, 160) canvas units from the lower-left corner; the knob, centred
// on the same point, starts as its sibling and is adopted when the stick is enabled.
constexpr const char* kJoystickScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [
    {"name": "Stick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [160, 160], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "UiTestStick", "handle": 3}]},
    {"name": "Knob", "id": 3, "components": [
      {"type": "RectTransform", "anchoredPosition": [-480, -200], "sizeDelta": [60, 60]},
      {"type": "Image", "raycastTarget": false}]}]}]})";

TEST(JoystickTest, TheKnobFollowsTheFingerAndStaysOnItsCircleBeyondTheRadius) {
  struct Case {
    int screenWidth, screenHeight;
    float scale;  // screen pixels per canvas unit
  };
  for (const Case& c : {Case{1280, 720, 1}, Case{2560, 1440, 2}}) {
    kl::test::TestWorld world;
    kl::Application::SetScreenSize(c.screenWidth, c.screenHeight);
    world.LoadSceneJson(kJoystickScene);
    world.Frames(1);
    kl::GameObject* stick = world.world().FindByPath("/Canvas/Stick");
    auto* knob = world.world().FindByPath("/Canvas/Stick/Knob")->GetComponent<kl::RectTransform>();
    ASSERT_NE(knob, nullptr) << "the stick adopts its knob";
    const Vector2 centre{160 * c.scale, 160 * c.scale};

    // Inside the radius the knob sits under the finger: 10 canvas units right, 5 down.
    PointerInput::QueueDown(0, centre + Vector2(10, -5) * c.scale);
    world.Frames(1);
    EXPECT_NEAR(knob->AnchoredPosition().x, 10, 1e-3) << c.scale;
    EXPECT_NEAR(knob->AnchoredPosition().y, -5, 1e-3) << c.scale;

    // Dragged far up and right (and off the stick): on the circle, in the finger's direction.
    PointerInput::QueueMove(0, centre + Vector2(300, 400) * c.scale);
    world.Frames(1);
    EXPECT_NEAR(knob->AnchoredPosition().x, 24, 1e-3) << c.scale;
    EXPECT_NEAR(knob->AnchoredPosition().y, 32, 1e-3) << c.scale;
    kl::Vector3 knobOnScreen = knob->transform().Position();
    EXPECT_NEAR((Vector2(knobOnScreen.x, knobOnScreen.y) - centre).Magnitude(), 40 * c.scale, 1e-2)
        << c.scale;
    EXPECT_EQ(stick->transform().Position().x, centre.x) << "the stick itself stays put";
  }
}

}  // namespace
