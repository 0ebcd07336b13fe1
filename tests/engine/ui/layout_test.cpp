// Laying out interface rectangles: anchors, pivots and sizes against the parent's rectangle at
// several screen sizes, and the transform and the anchored position describing one place.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui_system.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace {

using kl::Rect;
using kl::RectTransform;
using kl::Vector2;
using kl::Vector3;

constexpr const char* kLayoutScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
    {"name": "Stretch", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [-40, -40]}]},
    {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
      "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10],
      "sizeDelta": [100, 50]}]},
    {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 80]}],
     "children": [
      {"name": "Half", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0.5, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]}]}]},
    {"name": "Centre", "components": [{"type": "RectTransform", "anchoredPosition": [100, -50],
      "sizeDelta": [200, 100]}],
     "children": [
      {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}]}]}]}]})";

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(kLayoutScene);
    world.Frames(1);
  }
  RectTransform& Rt(const char* path) {
    return *world.world().FindByPath(path)->GetComponent<RectTransform>();
  }
  kl::test::TestWorld world;
};

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

TEST_F(LayoutTest, AnchorsLayOutRectanglesAtEachScreenSize) {
  struct Case {
    const char* path;
    Rect at1280x720, at1600x720, at2560x1440;
  };
  // 1600 x 720 keeps the scale (the height limits it) and widens the canvas; 2560 x 1440
  // doubles the scale.
  const Case cases[] = {
      {"/Canvas/Stretch", {20, 20, 1240, 680}, {20, 20, 1560, 680}, {40, 40, 2480, 1360}},
      {"/Canvas/TopRight", {1170, 660, 100, 50}, {1490, 660, 100, 50}, {2340, 1320, 200, 100}},
      {"/Canvas/Bar", {0, 0, 1280, 80}, {0, 0, 1600, 80}, {0, 0, 2560, 160}},
      {"/Canvas/Bar/Half", {0, 0, 640, 80}, {0, 0, 800, 80}, {0, 0, 1280, 160}},
      {"/Canvas/Centre", {640, 260, 200, 100}, {800, 260, 200, 100}, {1280, 520, 400, 200}},
  };
  for (const Case& c : cases)
    ExpectRect(Rt(c.path).ScreenRect(), c.at1280x720, std::string(c.path) + " at 1280x720");

  kl::Application::SetScreenSize(1600, 720);
  world.Frames(1);
  for (const Case& c : cases)
    ExpectRect(Rt(c.path).ScreenRect(), c.at1600x720, std::string(c.path) + " at 1600x720");

  // Asked between frames, a rectangle already follows the new size.
  kl::Application::SetScreenSize(2560, 1440);
  for (const Case& c : cases)
    ExpectRect(Rt(c.path).ScreenRect(), c.at2560x1440, std::string(c.path) + " at 2560x1440");
}

TEST_F(LayoutTest, TheTransformSitsAtThePivotOnTheScreenAfterEveryFrame) {
  kl::Application::SetScreenSize(2560, 1440);
  world.Frames(1);
  // The frame placed the transforms themselves, so game code reading them sees screen pixels.
  Vector3 centre = world.world().FindByPath("/Canvas/Centre")->transform().Position();
  EXPECT_NEAR(centre.x, 1480, 1e-3);
  EXPECT_NEAR(centre.y, 620, 1e-3);
  EXPECT_NEAR(centre.z, 0, 1e-6);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
  kl::Application::SetScreenSize(2560, 1440);
  world.Frames(1);
  RectTransform& knob = Rt("/Canvas/Centre/Knob");
  kl::Transform& t = knob.transform();
  // 30 x 40 screen pixels right of and above the parent's centre are 15 x 20 canvas units.
  t.SetPosition({1480 + 30, 620 + 40, 0});
  EXPECT_NEAR(knob.AnchoredPosition().x, 15, 1e-3);
  EXPECT_NEAR(knob.AnchoredPosition().y, 20, 1e-3);

  knob.SetAnchoredPosition({-5, 0});
  EXPECT_NEAR(t.Position().x, 1480 - 10, 1e-3);
  EXPECT_NEAR(t.Position().y, 620, 1e-3);

  // Re-parented with its place kept, its anchored position is the offset in the new parent.
  t.SetParent(&world.world().FindByPath("/Canvas")->transform());
  EXPECT_NEAR(knob.AnchoredPosition().x, 100 - 5, 1e-3);
  EXPECT_NEAR(knob.AnchoredPosition().y, -50, 1e-3);
  world.Frames(1);
  EXPECT_NEAR(t.Position().x, 1480 - 10, 1e-3) << "the next layout keeps it there";
}

TEST_F(LayoutTest, AnElementPutSomewhereBeforeItWakesKeepsThatPlace) {
  kl::GameObject* coin = kl::GameObject::Create("Coin");
  coin->SetActive(false);
  coin->transform().SetParent(&world.world().FindByPath("/Canvas")->transform());
  coin->AddComponent<RectTransform>();
  coin->transform().SetPosition({100, 200, 0});
  coin->SetActive(true);
  world.Frames(1);
  EXPECT_EQ(coin->transform().Position(), (Vector3{100, 200, 0}));
  EXPECT_NEAR(coin->GetComponent<RectTransform>()->AnchoredPosition().x, 100 - 640, 1e-3);
}

// The layout runs only in frames after something it depends on changed; each such change is
// placed by the end of the next frame, where drawing and game code read the transforms.
TEST_F(LayoutTest, EveryChangeIsPlacedByTheNextFrameAndIdleFramesPlaceNothing) {
  auto at = [&](const char* path) {
    return world.world().FindByPath(path)->transform().Position();
  };
  auto object = [&](const char* path) { return world.world().FindByPath(path); };
  const struct {
    const char* change;
    std::function<void()> apply;
    const char* path;
    Vector2 placed;  // screen pixels
  } cases[] = {
      {"a parent resized",
       [&] {
         Rt("/Canvas/Bar").SetSizeDelta({-200, 80});
       },
       "/Canvas/Bar/Half",
       {100, 40}},
      {"the screen resized",
       [] { kl::Application::SetScreenSize(1600, 720); },
       "/Canvas/TopRight",
       {1590, 710}},
      {"re-parented",
       [&] {
         object("/Canvas/Centre/Knob")
             ->transform()
             .SetParent(&object("/Canvas/Bar")->transform(), false);
       },
       "/Canvas/Bar/Knob",
       {800, 40}},
      {"activated after a resize while inactive",
       [&] {
         object("/Canvas/Bar")->SetActive(false);
         kl::Application::SetScreenSize(1280, 720);
         world.Frames(1);
         object("/Canvas/Bar")->SetActive(true);
       },
       "/Canvas/Bar/Half",
       {100, 40}},
  };
  kl::engine::UiSystem& ui = kl::engine::UiSystem::Get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    world.Frames(1);
    EXPECT_NEAR(at(c.path).x, c.placed.x, 1e-3);
    EXPECT_NEAR(at(c.path).y, c.placed.y, 1e-3);
    const int layouts = ui.Layouts();
    world.Frames(5);
    EXPECT_EQ(ui.Layouts(), layouts);
  }
}

// Fighters take weapons in hand and effects are put on them all the time: only a re-parenting
// that an interface element takes part in lays out again.
TEST_F(LayoutTest, OnlyARearrangedInterfaceIsLaidOutAgain) {
  kl::GameObject* hand = kl::GameObject::Create("Hand");
  kl::GameObject* weapon = kl::GameObject::Create("Weapon");
  kl::engine::UiSystem& ui = kl::engine::UiSystem::Get();
  world.Frames(1);
  int layouts = ui.Layouts();
  weapon->transform().SetParent(&hand->transform());
  world.Frames(1);
  EXPECT_EQ(ui.Layouts(), layouts) << "no canvas took part";

  // Out of a canvas into the world, then back in.
  kl::Transform& knob = world.world().FindByPath("/Canvas/Centre/Knob")->transform();
  knob.SetParent(&hand->transform());
  world.Frames(1);
  EXPECT_EQ(ui.Layouts(), layouts + 1);
  knob.SetParent(&world.world().FindByPath("/Canvas/Bar")->transform(), false);
  world.Frames(1);
  EXPECT_EQ(ui.Layouts(), layouts + 2);
}

}  // namespace
