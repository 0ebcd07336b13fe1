// The scenario command `click PATH` on the interface of a running world.
#include <gtest/gtest.h>

#include "app/lib/script/registry.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace {

using kl::script::Failure;

// A function-local static, handed out by reference, lets the component add to the count and SetUp
// reset it, so no test sees another's clicks.
int& Clicks() {
  static int clicks = 0;
  return clicks;
}

class UiClickTarget : public kl::Component {
  KL_TYPE(UiClickTarget)
  void Clicked() { ++Clicks(); }
  // Registers the operation under the name that the scene's onClick entries use; their target 1 is
  // the id of this component on the Canvas.
  static void Describe(kl::TypeBuilder<UiClickTarget>& t) {
    t.Op("Clicked", &UiClickTarget::Clicked);
  }
};
KL_REGISTER(UiClickTarget);

// The command's run only needs the world; the interpreter's services are not used.
class NoRun : public kl::script::Run {
 public:
  double FrameLength() const override { return 1.0 / 60; }
  bool AdvanceFrames(int) override { return false; }
  bool AdvanceUntil(const std::function<bool()>&, double) override { return false; }
  std::vector<kl::Object*> Resolve(std::string_view, std::string&) override { return {}; }
};

class ClickCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clicks() = 0;
    // Play and Quit have the same onClick target, so a count of 0 after clicking Quit comes from
    // its being inactive. Floor has no RectTransform, for the failure on objects outside the
    // interface.
    world.LoadSceneJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiClickTarget", "id": 1}],
       "children": [
        {"name": "Menu", "components": [{"type": "RectTransform"}],
         "children": [
          {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": 1, "op": "Clicked"}]}]},
          {"name": "Quit", "active": false, "components": [{"type": "RectTransform"},
            {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "op": "Clicked"}]}]}]}]},
      {"name": "Floor"}]})");
    world.Frames(1);
  }
  // Reads and runs `click WORDS...`; the read error, or the run's failure, as text.
  std::string Click(const kl::script::Words& words) {
    const kl::script::CommandReader* reader = kl::script::FindCommand("click");
    if (!reader) return "no click command";
    std::string error;
    // Reading and running fail separately: an empty action means the words were refused, with the
    // reason in error, while a failure returned by the action comes from the world. An empty
    // result means both steps passed.
    kl::script::Action action = (*reader)(words, error);
    if (!action) return "read: " + error;
    NoRun run;
    std::optional<Failure> failure = action(run);
    return failure ? "expected " + failure->expected + ", found " + failure->found : "";
  }
  kl::test::TestWorld world;
};

TEST_F(ClickCommandTest, ClicksAButtonByItsPathAtTheNextFrame) {
  EXPECT_EQ(Click({"/Canvas/Menu/Play"}), "");
  // Running the command only queues the click: the count is still 0 here and becomes 1 once a
  // frame has run.
  EXPECT_EQ(Clicks(), 0);
  world.Frames(1);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(ClickCommandTest, InactiveObjectsAreNotClickedAndBadPathsSayWhy) {
  // An inactive target is no failure: the command passes, and the next frame neither calls the
  // operation nor logs an error.
  EXPECT_EQ(Click({"/Canvas/Menu/Quit"}), "");
  world.Frames(1);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_TRUE(world.ErrorLines().empty());

  EXPECT_EQ(Click({"/Canvas/Menu/Nope"}),
            "expected an object at /Canvas/Menu/Nope, found no such object");
  EXPECT_EQ(Click({"/Floor"}),
            "expected an interface object at /Floor, found an object without a RectTransform");
  EXPECT_EQ(Click({}),
            "read: expected click /PATH (an interface object's path from its scene root)");
  // A path without its leading slash is refused with the same usage text as no path.
  EXPECT_EQ(Click({"Play"}), Click({}));
}

}  // namespace
